#include "draw/u_KAVRI2DDrawLayer_Path.h"

#include "draw/u_KAVRI2DDrawDotBlend.h"
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"
#include "draw/u_KAVRI2DDrawLib.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr float FarAway = 2147483648.0f;

// As std::floor and std::lround (half away from zero), inline: a stroke places thousands of dots.
inline double floorOf(double v)
{
    if (!(std::abs(v) < 4.0e15))
        return std::floor(v);
    const double t = double(int64_t(v)); // towards zero
    return t - double(t > v);
}

inline long roundHalfAway(double v)
{
    if (!(std::abs(v) < 4.0e15))
        return std::lround(v);
    const long i = long(v); // towards zero
    const double rest = v - double(i); // exact
    // Without a branch: the fraction is as likely on either side of a half.
    return i + long(rest >= 0.5) - long(rest <= -0.5);
}

// Pointer rectangles narrower and lower than this are widened by it on every side.
constexpr float HitSlack = 10.0f;

struct Affine {
    double m11, m12, m21, m22, dx, dy;
    explicit Affine(const QTransform& t)
        : m11(t.m11())
        , m12(t.m12())
        , m21(t.m21())
        , m22(t.m22())
        , dx(t.dx())
        , dy(t.dy())
    {
    }
    void map(float x, float y, float& ox, float& oy) const
    {
        ox = float(m11 * x + m21 * y + dx);
        oy = float(m12 * x + m22 * y + dy);
    }
};

// The painter's target when it is a plain 32-bit premultiplied picture, shifted only, drawn at
// full opacity over what is there and cut by at most one rectangle: dots are then blended
// straight into its rows. A painter call per dot costs many times the few pixels it blends, and
// a stroke is hundreds of dots. The blend is the painter's own source-over, bit for bit.
struct RasterTarget {
    uchar* Bits = nullptr;
    qsizetype Bpl = 0;
    QRect Clip;
    double Dx = 0, Dy = 0;

    // Whether the path is an axis-aligned rectangle; its corners are all it may hold.
    static bool isRectangle(const QPainterPath& APath)
    {
        const QRectF r = APath.boundingRect();
        constexpr double eps = 1e-6;
        for (int i = 0; i < APath.elementCount(); ++i) {
            const QPainterPath::Element e = APath.elementAt(i);
            if (!e.isMoveTo() && !e.isLineTo())
                return false;
            const bool onX = std::abs(e.x - r.left()) < eps || std::abs(e.x - r.right()) < eps;
            const bool onY = std::abs(e.y - r.top()) < eps || std::abs(e.y - r.bottom()) < eps;
            if (!onX || !onY)
                return false;
        }
        return true;
    }

    // A device edge or a dot's place. Half a pixel goes up, on either side of the picture's
    // origin: a dot hanging off the left edge lands where it lands one pixel further in, so the
    // board's pixels follow a layer moved by whole pixels. Neither the way there and back through
    // the logical coordinates nor a move summed in single precision (up to about 1e-4 of a pixel
    // off) may tip a place on half a pixel, so the value is first taken to 1/1024 of a pixel.
    static int edge(double v) { return int(floorOf(floorOf(v * 1024.0 + 0.5) * (1.0 / 1024.0) + 0.5)); }

    // edge(n + AOrigin) for whole n. Unless the origin lies within a hair of a tie that the sum's
    // own rounding could tip, that is n + edge(AOrigin): a dot's place then costs an addition.
    struct EdgeFrom {
        double Origin = 0;
        int Base = 0;
        bool Shift = false;
        explicit EdgeFrom(double AOrigin)
            : Origin(AOrigin)
        {
            const double g = AOrigin * 1024.0 + 0.5;
            const double f = g - std::floor(g);
            // Sums below 2^25 are off by less than 2^-17 once scaled: far from a tie, no tip.
            Shift = std::abs(AOrigin) < 16777216.0 && f >= 0.002 && f <= 0.998;
            Base = Shift ? edge(AOrigin) : 0;
        }
        int operator()(int n) const { return Shift ? n + Base : edge(n + Origin); }
    };

    static std::optional<RasterTarget> of(QPainter& APainter)
    {
        QPaintDevice* device = APainter.device();
        if (!device || device->devType() != QInternal::Image || !APainter.isActive())
            return std::nullopt;
        auto* image = static_cast<QImage*>(device);
        if (image->format() != QImage::Format_ARGB32_Premultiplied || image->devicePixelRatio() != 1.0)
            return std::nullopt;
        if (APainter.compositionMode() != QPainter::CompositionMode_SourceOver || APainter.opacity() != 1.0)
            return std::nullopt;
        const QTransform t = APainter.deviceTransform();
        if (t.type() > QTransform::TxTranslate)
            return std::nullopt;
        RasterTarget out;
        out.Clip = image->rect();
        if (APainter.hasClipping()) {
            // The path holds the clip's shape but rounded; its bounds are exact.
            if (!isRectangle(APainter.clipPath()))
                return std::nullopt;
            const QRectF d = t.mapRect(APainter.clipBoundingRect());
            const int x1 = edge(d.left()), y1 = edge(d.top()), x2 = edge(d.right()), y2 = edge(d.bottom());
            out.Clip &= QRect(x1, y1, x2 - x1, y2 - y1);
        }
        out.Bits = image->bits();
        out.Bpl = image->bytesPerLine();
        out.Dx = t.dx();
        out.Dy = t.dy();
        return out;
    }

    using Ink = DotBlend::Ink;
    using Placed = DotBlend::Placed;

    // Asks for the picture's rows under the dots a little ahead. A stroke keeps moving on to rows
    // not read in a while, and reading one waits many times longer than the blends over it; asked
    // for early, many of them come in at once.
    class Ahead {
    public:
        static constexpr std::size_t Dots = 12;
        Ahead(const RasterTarget& ATarget, const Placed* ADots, std::size_t ACount)
            : m_target(ATarget)
            , m_dots(ADots)
            , m_count(ACount)
        {
        }
        void upTo(std::size_t AEnd)
        {
            for (const std::size_t end = std::min(AEnd, m_count); m_next < end; ++m_next)
                fetch(m_dots[m_next]);
        }

    private:
        void fetch(const Placed& p)
        {
            const QRect& c = m_target.Clip;
            const int x0 = std::max(p.At.x(), c.left()), x1 = std::min(p.At.x() + p.Dot->Width, c.right() + 1) - 1;
            int top = std::max(p.At.y(), c.top());
            const int bottom = std::min(p.At.y() + p.Dot->Height, c.bottom() + 1);
            if (x0 > x1 || top >= bottom)
                return;
            // The dot before mostly covers the same rows: only the rows it did not ask for.
            int from = top, to = bottom;
            if (x0 >> 4 == m_lastX0 && x1 >> 4 == m_lastX1 && top < m_lastBottom && bottom > m_lastTop) {
                if (top >= m_lastTop)
                    from = m_lastBottom;
                else
                    to = m_lastTop;
            }
            for (int y = from; y < to; ++y) {
                const char* row = reinterpret_cast<const char*>(m_target.Bits + qsizetype(y) * m_target.Bpl);
                __builtin_prefetch(row + qsizetype(x0) * 4);
                __builtin_prefetch(row + qsizetype(x1) * 4);
            }
            m_lastX0 = x0 >> 4;
            m_lastX1 = x1 >> 4;
            m_lastTop = std::min(top, m_lastTop);
            m_lastBottom = std::max(bottom, m_lastBottom);
            if (from == top && to == bottom) {
                m_lastTop = top;
                m_lastBottom = bottom;
            }
        }

        const RasterTarget& m_target;
        const Placed* m_dots;
        std::size_t m_count;
        std::size_t m_next = 0;
        int m_lastX0 = -1, m_lastX1 = -1, m_lastTop = 0, m_lastBottom = 0;
    };

    // ADots in order, each as blend() leaves it. Dots a pixel or so apart are taken a few at a
    // time, a row at a time (DotBlend's windows). A dot read straight after the one before has
    // written there would wait for that write, and a read half over it waits even longer.
    void blendRun(const Placed* ADots, std::size_t ACount) const
    {
        const DotBlend::Window& window = DotBlend::Active();
        const DotBlend::Rows rows {Bits, Bpl, Clip.top(), Clip.bottom() + 1};
        // The first column that starts a vector's worth of memory on the first row (and on every
        // row when rows are whole vectors long, as a board's are at common widths).
        const int phase = int(-(reinterpret_cast<uintptr_t>(Bits) / 4) & unsigned(window.Step - 1));
        Ahead ahead(*this, ADots, ACount);
        std::size_t i = 0;
        while (i < ACount) {
            ahead.upTo(i + Ahead::Dots);
            std::size_t j = i + 1;
            if (window.Blend) {
                const int step = window.Step;
                int from = ADots[i].At.x(), to = from + ADots[i].Dot->Width;
                for (; j < ACount && j - i < std::size_t(window.MostDots); ++j) {
                    const int f = std::min(from, ADots[j].At.x()), t = std::max(to, ADots[j].At.x() + ADots[j].Dot->Width);
                    if (t - stepAt(f, phase, step) > window.Pixels)
                        break;
                    from = f;
                    to = t;
                }
                // The window stays inside the clip: beside it, another band may be drawing.
                const int x = windowAt(from, phase, window);
                if (j - i > 1 && x >= Clip.left() && x <= from && to - x <= window.Pixels) {
                    window.Blend(rows, ADots + i, int(j - i), x);
                    i = j;
                    continue;
                }
                j = i + 1;
            }
            const Placed& p = ADots[i];
            blend(p.At, p.Dot->Pixels, p.Dot->Width, p.Dot->Height, window);
            i = j;
        }
    }

    // The column at or before AFrom that starts a vector's worth of memory, from the first such
    // column APhase: a vector read or written across two lines of the cache costs two.
    static int stepAt(int AFrom, int APhase, int AStep) { return ((AFrom - APhase) & -AStep) + APhase; }

    // A window's first column for dots from the column AFrom on: on the window's steps of the
    // picture's row, moved in where the clip cuts it.
    int windowAt(int AFrom, int APhase, const DotBlend::Window& AWindow) const
    {
        const int aligned = stepAt(AFrom, APhase, AWindow.Step);
        return std::min(aligned >= Clip.left() ? aligned : Clip.left(), Clip.right() + 1 - AWindow.Pixels);
    }

    // APixels: AW x AH pixels, row after row, their top-left at the picture's pixel AAt.
    void blend(QPoint AAt, const uint32_t* APixels, int AW, int AH, const DotBlend::Window& AWindow) const
    {
        const int ax = AAt.x(), ay = AAt.y();
        const int x0 = std::max(ax, Clip.left()), x1 = std::min(ax + AW, Clip.right() + 1);
        const int y0 = std::max(ay, Clip.top()), y1 = std::min(ay + AH, Clip.bottom() + 1);
        if (x0 >= x1 || y0 >= y1)
            return;
        for (int y = y0; y < y1; ++y)
            AWindow.Row(reinterpret_cast<uint32_t*>(Bits + qsizetype(y) * Bpl) + x0,
                APixels + qsizetype(y - ay) * AW + (x0 - ax), x1 - x0);
    }
};

// Qt's painting may leave the upper halves of the wide vector registers in use. Until they are
// cleared, every instruction of the older vector encoding this code is built with (the double
// arithmetic included) runs several times slower on some processors: clear them before a run of
// dots.
inline void clearUpperVectorHalves()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        __asm__ volatile("vzeroupper");
#endif
}

// Stamps round dots of one colour. A dot is drawn once per size into a small picture and then
// copied, which is many times faster than rasterising every circle.
class DotStamper {
public:
    DotStamper(QPainter& painter, QRgb color, double sx, double sy)
        : DotStamper(&painter, RasterTarget::of(painter), color, sx, sy)
    {
    }
    DotStamper(const RasterTarget& target, QRgb color, double sx, double sy)
        : DotStamper(nullptr, target, color, sx, sy)
    {
    }
    ~DotStamper() { flush(); }
    DotStamper(const DotStamper&) = delete;
    DotStamper& operator=(const DotStamper&) = delete;

    void dot(float x, float y, float diameter)
    {
        // Sizes a quarter pixel apart share a picture.
        if (!m_last || diameter != m_lastDiameter) {
            // A stroke mostly keeps its width: the sprite is looked up again when it changes.
            const int key = int(std::lround(diameter * m_sx * 4.0)) * 65536 + int(std::lround(diameter * m_sy * 4.0));
            m_last = &sprite(key);
            m_lastDiameter = diameter;
            if (m_target)
                m_near = Near(*m_target, *m_last);
        }
        const Sprite& sp = *m_last;
        const double cx = x * m_sx - sp.Width / 2.0, cy = y * m_sy - sp.Height / 2.0;
        if (m_target) {
            if (!m_near.holds(cx, cy))
                return; // far from the clip: a thin strip crosses a few of a stroke's dots
            if (!sp.Ink.empty()) {
                // Placed now, blended a run at a time.
                m_queue.push_back({{m_placeX(int(roundHalfAway(cx)) + sp.InkAt.x()), m_placeY(int(roundHalfAway(cy)) + sp.InkAt.y())}, &sp.View});
                if (m_queue.size() >= QueueLength)
                    flush();
            }
            return;
        }
        const QPoint at(int(roundHalfAway(cx)), int(roundHalfAway(cy)));
        m_painter->drawImage(QPointF(at) + tieNudge(at), sp.Picture);
    }
    // Blends the dots placed so far.
    void flush()
    {
        if (!m_queue.empty())
            m_target->blendRun(m_queue.data(), m_queue.size());
        m_queue.clear();
    }
    void dots(const TDrawEventArray& a)
    {
        for (const TDrawEvent& d : a)
            dot(d.Position.X, d.Position.Y, d.Pressure);
    }
    // Whether dots of that diameter along the segment may land inside the picture's clip; true
    // when the target is not a picture, whose clip is not known here.
    bool mayReach(TvgPoint a, TvgPoint b, float diameter) const
    {
        return mayReach({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, diameter);
    }
    // The same for every segment with both ends in the box: none reaches the clip when the box
    // does not, as the test grows with the box.
    bool mayReach(const TvgRect& box, float diameter) const
    {
        if (!m_target)
            return true;
        const double r = diameter * std::max(m_sx, m_sy) / 2.0 + 2.0;
        const double x0 = box.Left * m_sx + m_target->Dx - r, x1 = box.Right * m_sx + m_target->Dx + r;
        const double y0 = box.Top * m_sy + m_target->Dy - r, y1 = box.Bottom * m_sy + m_target->Dy + r;
        const QRect& c = m_target->Clip;
        return x1 >= c.left() && x0 <= c.right() + 1 && y1 >= c.top() && y0 <= c.bottom() + 1;
    }

private:
    DotStamper(QPainter* painter, std::optional<RasterTarget> target, QRgb color, double sx, double sy)
        : m_painter(painter)
        , m_target(std::move(target))
        , m_placeX(m_target ? m_target->Dx : 0.0)
        , m_placeY(m_target ? m_target->Dy : 0.0)
        , m_color(QColor::fromRgba(color))
        , m_sx(sx)
        , m_sy(sy)
    {
        clearUpperVectorHalves();
    }

    // The painter rounds half a pixel away from the origin. A dot on half a pixel (as the blend
    // takes it) is moved a hair past it, so that it goes up on either side, as the blend does.
    QPointF tieNudge(QPoint AAt) const
    {
        const QTransform t = m_painter->deviceTransform();
        if (t.type() > QTransform::TxTranslate)
            return {};
        const auto nudge = [](double v) {
            const double s = std::floor(v * 1024.0 + 0.5) / 1024.0;
            return s - std::floor(s) == 0.5 ? s - v + 1.0 / 4096 : 0.0;
        };
        return {nudge(AAt.x() + t.dx()), nudge(AAt.y() + t.dy())};
    }

    // A dot's picture, and the part of it that is not clear: about half of a small dot's pixels
    // are its clear margin, which a blend would only read and write back as it was.
    struct Sprite {
        QImage Picture;
        int Width = 0, Height = 0; // of Picture
        std::vector<uint32_t> Ink; // the pixels not clear, row after row; empty when none is
        std::vector<uint32_t> Padded; // the same with clear pixels either side
        std::vector<uint32_t> PaddedRest; // of Padded, as RasterTarget::Ink's
        RasterTarget::Ink View; // of Ink and Padded
        int InkWidth = 0, InkHeight = 0;
        QPoint InkAt;
    };

    const Sprite& sprite(int key)
    {
        for (const auto& [k, one] : m_sprites)
            if (k == key)
                return *one;
        m_sprites.emplace_back(key, sharedSprite(m_color.rgba(), key));
        return *m_sprites.back().second;
    }

    // Every stroke of one colour and width stamps the same dot: drawn once for the program, not
    // once for each stroke each time it is painted. Bands on worker threads share it too.
    static std::shared_ptr<const Sprite> sharedSprite(QRgb color, int key)
    {
        static std::mutex lock;
        static std::unordered_map<uint64_t, std::shared_ptr<const Sprite>> sprites;
        const uint64_t id = (uint64_t(color) << 32) | uint32_t(key);
        {
            std::lock_guard hold(lock);
            if (const auto it = sprites.find(id); it != sprites.end())
                return it->second;
        }
        const double dx = (key / 65536) / 4.0, dy = (key % 65536) / 4.0;
        const int w = int(std::ceil(dx)) + 2, h = int(std::ceil(dy)) + 2;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(0);
        if (dx > 0 && dy > 0) {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(color));
            p.drawEllipse(QPointF(w / 2.0, h / 2.0), dx / 2.0, dy / 2.0);
        }
        auto made = std::make_shared<Sprite>();
        QRect ink;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (row[x] != 0)
                    ink |= QRect(x, y, 1, 1);
        }
        if (!ink.isEmpty()) {
            made->InkWidth = ink.width();
            made->InkHeight = ink.height();
            made->InkAt = ink.topLeft();
            for (int y = ink.top(); y <= ink.bottom(); ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
                made->Ink.insert(made->Ink.end(), row + ink.left(), row + ink.right() + 1);
                made->Padded.insert(made->Padded.end(), DotBlend::Pad, 0u);
                made->Padded.insert(made->Padded.end(), row + ink.left(), row + ink.right() + 1);
                made->Padded.insert(made->Padded.end(), DotBlend::Pad, 0u);
            }
            // What a blend leaves of the pixel under each, worked out once for every stamp.
            made->PaddedRest.reserve(made->Padded.size());
            for (const uint32_t px : made->Padded)
                made->PaddedRest.push_back((255u - (px >> 24)) * 0x10001u);
            made->View = {made->Ink.data(), made->Padded.data(), made->PaddedRest.data(), made->InkWidth, made->InkHeight};
        }
        made->Width = w;
        made->Height = h;
        made->Picture = std::move(img);
        std::lock_guard hold(lock);
        // A board of many colours and widths keeps a bounded number.
        if (sprites.size() >= 4096)
            sprites.clear();
        return sprites.emplace(id, std::move(made)).first->second;
    }

    // The painter's points where a sprite's top-left may put ink in the clip: rounded twice (to
    // the painter's pixel, then on the picture), each half a pixel at most, with a margin.
    struct Near {
        double Left = 0, Right = 0, Top = 0, Bottom = 0;
        Near() = default;
        Near(const RasterTarget& t, const Sprite& sp)
            : Left(t.Clip.left() - t.Dx - sp.InkAt.x() - sp.InkWidth - 2.5)
            , Right(t.Clip.right() + 1 - t.Dx - sp.InkAt.x() + 2.5)
            , Top(t.Clip.top() - t.Dy - sp.InkAt.y() - sp.InkHeight - 2.5)
            , Bottom(t.Clip.bottom() + 1 - t.Dy - sp.InkAt.y() + 2.5)
        {
        }
        bool holds(double x, double y) const { return x > Left && x < Right && y > Top && y < Bottom; }
    };

    static constexpr std::size_t QueueLength = 1024;

    QPainter* m_painter; // null when the target is given
    std::optional<RasterTarget> m_target;
    std::vector<RasterTarget::Placed> m_queue; // placed, not yet blended
    RasterTarget::EdgeFrom m_placeX, m_placeY; // the picture's pixel of a painter's point
    QColor m_color;
    double m_sx, m_sy;
    std::vector<std::pair<int, std::shared_ptr<const Sprite>>> m_sprites;
    const Sprite* m_last = nullptr; // the sprite of m_lastDiameter
    float m_lastDiameter = 0;
    Near m_near; // of m_last
};

// The dots of every kind stamped, the pen's from its segments that may reach the target.
void paintDots(const TKAVRI2DPathModel& AModel, DotStamper& stamp)
{
    const TDrawEventArray& FDrawEvent = AModel.DrawEvent();
    const float t = AModel.DrawInfo().StrokeThickness;
    TDrawEventArray dots;
    switch (AModel.Kind()) {
    case TPathKind::Pen: {
        TvgPoint prev = FDrawEvent.front().Position;
        const TDrawEvent* still = nullptr; // the first point drawn, while no segment has moved
        bool moved = false;
        const std::vector<TvgRect>& runs = AModel.RunBoxes();
        constexpr std::size_t run = TKAVRI2DPathModel::RunLength;
        for (std::size_t i = 0; i < FDrawEvent.size();) {
            // A run of segments out of the clip is passed over whole, as each of them would be.
            if (moved && i % run == 0 && !stamp.mayReach(runs[i / run], t)) {
                i = std::min(FDrawEvent.size(), i + run);
                prev = FDrawEvent[i - 1].Position;
                continue;
            }
            const TDrawEvent& ev = FDrawEvent[i++];
            if (ev.Pass) {
                prev = ev.Position;
                continue;
            }
            if (!still)
                still = &ev;
            // A segment out of the picture's clip (a band, a strip that came into view) makes no
            // pixel; once a segment has moved, skipping one changes nothing else.
            if (!stamp.mayReach(prev, ev.Position, t) && (moved || PenPointsAny(prev, ev.Position, t))) {
                moved = true;
                prev = ev.Position;
                continue;
            }
            ForEachPenPoint(prev, ev.Position, t, [&](float x, float y, float w) {
                stamp.dot(x, y, w);
                moved = true;
            });
            prev = ev.Position;
        }
        // A click has no segment to walk; it leaves the dot the pen showed at the press.
        if (still && !moved)
            stamp.dot(still->Position.X, still->Position.Y, t);
        break;
    }
    case TPathKind::Brush: {
        TvgPoint prev = FDrawEvent.front().Position;
        float width = FDrawEvent.front().Pressure;
        for (const TDrawEvent& ev : FDrawEvent) {
            if (ev.Pass) {
                prev = ev.Position;
                continue;
            }
            GetBrushPoints(prev, width, ev.Position, ev.Pressure, t, 1.0f, dots);
            stamp.dots(dots);
        }
        break;
    }
    case TPathKind::Line:
    case TPathKind::Rectangle:
    case TPathKind::FillRectangle:
    case TPathKind::Ellipse:
        for (const TDrawEvent& ev : FDrawEvent)
            if (!ev.Pass)
                stamp.dot(ev.Position.X, ev.Position.Y, ev.Pressure);
        break;
    case TPathKind::Marker:
    case TPathKind::Vector:
        break;
    }
    stamp.flush();
}

} // namespace

TvgRect TKAVRI2DPathModel::EraserSquare(TvgPoint p2, float AWidth)
{
    return {p2.X - AWidth / 2.0f, p2.Y - AWidth / 2.0f, p2.X + AWidth / 2.0f, p2.Y + AWidth / 2.0f};
}

bool TKAVRI2DPathModel::SetDrawEvent(const TDrawEventArray& AInput, TLayerPlacement& AFrame)
{
    if (AInput.empty())
        return false;
    const float t = FDrawInfo.StrokeThickness;
    float minX = FarAway, minY = FarAway, maxX = -FarAway, maxY = -FarAway;
    for (const TDrawEvent& ev : AInput) {
        minX = std::min(minX, ev.Position.X);
        minY = std::min(minY, ev.Position.Y);
        maxX = std::max(maxX, ev.Position.X);
        maxY = std::max(maxY, ev.Position.Y);
    }
    AFrame.Width = maxX - minX + t;
    AFrame.Height = maxY - minY + t;
    AFrame.X = minX - t / 2.0f;
    AFrame.Y = minY - t / 2.0f;
    FPathWidth = AFrame.Width;
    FPathHeight = AFrame.Height;
    FMinX = AFrame.X;
    FMinY = AFrame.Y;

    const TvgPoint first = AInput.front().Position;
    const TvgPoint last = AInput.back().Position;
    TDrawEventArray built;
    switch (FKind) {
    case TPathKind::Pen:
    case TPathKind::Brush:
    case TPathKind::Marker:
        built = AInput;
        break;
    case TPathKind::Line:
        GetLinePoints(first, last, built, t);
        break;
    case TPathKind::Rectangle:
    case TPathKind::FillRectangle: {
        const TvgPoint corners[5] = {first, {last.X, first.Y}, last, {first.X, last.Y}, first};
        TDrawEventArray edge;
        for (int i = 0; i < 4; ++i) {
            GetLinePoints(corners[i], corners[i + 1], edge, t);
            built.insert(built.end(), edge.begin(), edge.end());
        }
        break;
    }
    case TPathKind::Ellipse: {
        const TvgRect r = AInput.size() == 2 ? TvgRect {first.X, first.Y, last.X, last.Y}
                                             : TvgRect {minX + t / 2.0f, minY + t / 2.0f, maxX, maxY};
        GetEllipsePoints(r, built, t);
        break;
    }
    case TPathKind::Vector:
        break;
    }
    for (TDrawEvent& ev : built) {
        ev.Position.X -= FMinX;
        ev.Position.Y -= FMinY;
    }
    FDrawEvent = std::move(built);
    pointsChanged();
    return true;
}

void TKAVRI2DPathModel::ReplaceDrawEvent(const TDrawEventArray& AValue)
{
    FDrawEvent = AValue;
    pointsChanged();
}

void TKAVRI2DPathModel::pointsChanged()
{
    FLiveCount = 0;
    FPointBox = {FarAway, FarAway, -FarAway, -FarAway};
    for (const TDrawEvent& ev : FDrawEvent) {
        if (!ev.Pass)
            ++FLiveCount;
        FPointBox.Left = std::min(FPointBox.Left, ev.Position.X);
        FPointBox.Top = std::min(FPointBox.Top, ev.Position.Y);
        FPointBox.Right = std::max(FPointBox.Right, ev.Position.X);
        FPointBox.Bottom = std::max(FPointBox.Bottom, ev.Position.Y);
    }
    FRunBoxes.clear();
    for (std::size_t from = 0; from < FDrawEvent.size(); from += RunLength) {
        const std::size_t to = std::min(FDrawEvent.size(), from + RunLength);
        const TvgPoint first = FDrawEvent[from > 0 ? from - 1 : 0].Position;
        TvgRect box {first.X, first.Y, first.X, first.Y};
        for (std::size_t i = from; i < to; ++i) {
            const TvgPoint p = FDrawEvent[i].Position;
            box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X), std::max(box.Bottom, p.Y)};
        }
        FRunBoxes.push_back(box);
    }
}

TPathMapping TKAVRI2DPathModel::Mapping(const QTransform& AFrameToScene, float AWidth, float AHeight) const
{
    TPathMapping m;
    const double sx = FPathWidth != 0.0f ? double(AWidth) / FPathWidth : 1.0;
    const double sy = FPathHeight != 0.0f ? double(AHeight) / FPathHeight : 1.0;
    m.StoredToScene = QTransform::fromScale(sx, sy) * AFrameToScene;
    m.FrameToScene = AFrameToScene;
    m.Width = AWidth;
    m.Height = AHeight;
    if (FDrawEvent.empty()) {
        m.PointBox = {FarAway, FarAway, -FarAway, -FarAway}; // touches nothing
    } else {
        const QTransform atBox = QTransform::fromTranslate(FPointBox.Left, FPointBox.Top) * m.StoredToScene;
        m.PointBox = MappedBox(atBox, FPointBox.Right - FPointBox.Left, FPointBox.Bottom - FPointBox.Top);
    }
    return m;
}

bool TKAVRI2DPathModel::anyInRect(const TvgRect& ARect, const TPathMapping& AMap, bool includeErased) const
{
    if (!BoxTouches(ARect, AMap.PointBox))
        return false;
    const Affine a(AMap.StoredToScene);
    for (const TDrawEvent& ev : FDrawEvent) {
        if (ev.Pass && !includeErased)
            continue;
        float x, y;
        a.map(ev.Position.X, ev.Position.Y, x, y);
        if (PointInRect(ARect, x, y))
            return true;
    }
    return false;
}

bool TKAVRI2DPathModel::eraserSeesErased() const
{
    switch (FKind) {
    case TPathKind::Pen:
    case TPathKind::Brush:
    case TPathKind::Marker:
    case TPathKind::Ellipse:
        return true;
    default:
        return false;
    }
}

bool TKAVRI2DPathModel::IntersectRect(const TvgRect& ARect, const TPathMapping& AMap) const
{
    // As for pictures: inside the turned frame, not the box around it.
    if (FKind == TPathKind::FillRectangle || FKind == TPathKind::Vector)
        return RectTouchesFrame(ARect, AMap.FrameToScene, AMap.Width, AMap.Height);
    TvgRect r = ARect;
    if (RectWidth(r) < HitSlack && RectHeight(r) < HitSlack)
        r = {r.Left - HitSlack, r.Top - HitSlack, r.Right + HitSlack, r.Bottom + HitSlack};
    if (FLiveCount == 0)
        return false;
    return anyInRect(r, AMap, false);
}

bool TKAVRI2DPathModel::InEraser(const TvgRect& ARect, const TPathMapping& AMap) const
{
    if (FKind == TPathKind::Vector)
        return false;
    return anyInRect(ARect, AMap, eraserSeesErased());
}

bool TKAVRI2DPathModel::Eraser(const TvgRect& ARect, const TPathMapping& AMap)
{
    // Only a point still drawn can change; erased points are left as they are.
    if (FKind == TPathKind::Vector || FLiveCount == 0 || !BoxTouches(ARect, AMap.PointBox))
        return false;
    const Affine a(AMap.StoredToScene);
    bool changed = false;
    for (TDrawEvent& ev : FDrawEvent) {
        if (ev.Pass)
            continue;
        float x, y;
        a.map(ev.Position.X, ev.Position.Y, x, y);
        if (PointInRect(ARect, x, y)) {
            ev.Pass = true;
            --FLiveCount;
            changed = true;
        }
    }
    return changed;
}

void TKAVRI2DPathModel::Paint(QPainter& APainter, double AScaleX, double AScaleY) const
{
    const float t = FDrawInfo.StrokeThickness;
    if (FKind == TPathKind::Vector) {
        const QPainterPath& path = FVectorPath;
        const QRectF b = path.boundingRect();
        if (path.isEmpty() || b.width() <= 0 || b.height() <= 0)
            return;
        const QRectF target(t / 2.0, t / 2.0, FPathWidth - t, FPathHeight - t);
        QTransform fit;
        fit.translate(target.left(), target.top());
        fit.scale(target.width() / b.width(), target.height() / b.height());
        fit.translate(-b.left(), -b.top());
        QPen pen(QColor::fromRgba(FDrawInfo.StrokeColor), t);
        pen.setCapStyle(FDrawInfo.StrokeCap == vgCapRound ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
            Qt::DashDotDotLine, Qt::SolidLine};
        const int dash = int(FDrawInfo.StrokeDash);
        pen.setStyle(dash >= 0 && dash < 6 ? dashes[dash] : Qt::SolidLine);
        APainter.save();
        APainter.scale(AScaleX, AScaleY);
        APainter.setPen(FDrawInfo.StrokeStyle == vgBrushNone ? QPen(Qt::NoPen) : pen);
        APainter.setBrush(Qt::NoBrush);
        APainter.drawPath(fit.map(path));
        APainter.restore();
        return;
    }
    if (FDrawEvent.empty())
        return;
    if (FKind == TPathKind::Marker) {
        paintMarker(APainter, AScaleX, AScaleY);
        return;
    }
    DotStamper stamp(APainter, FDrawInfo.StrokeColor, AScaleX, AScaleY);
    paintDots(*this, stamp);
    if (FKind == TPathKind::FillRectangle && FLiveCount > 0) {
        const TvgRect b = liveBox();
        APainter.fillRect(QRectF(QPointF(b.Left * AScaleX, b.Top * AScaleY), QPointF(b.Right * AScaleX, b.Bottom * AScaleY)),
            QColor::fromRgba(FDrawInfo.StrokeColor));
    }
}

void StampDots(QPainter& APainter, uint32_t AColor, const TDrawEventArray& ADots, float ADiameter)
{
    DotStamper stamp(APainter, AColor, 1.0, 1.0);
    for (const TDrawEvent& d : ADots)
        stamp.dot(d.Position.X, d.Position.Y, ADiameter > 0 ? ADiameter : d.Pressure);
}

bool TKAVRI2DPathModel::PaintOnRows(const TPictureRows& ARows, const QRectF& AClip, QPointF AAt, double AScaleX, double AScaleY) const
{
    if (!PaintsOnRows())
        return false;
    if (FDrawEvent.empty())
        return true;
    RasterTarget target;
    target.Bits = ARows.Bits;
    target.Bpl = ARows.BytesPerLine;
    const int x1 = RasterTarget::edge(AClip.left()), y1 = RasterTarget::edge(AClip.top());
    const int x2 = RasterTarget::edge(AClip.right()), y2 = RasterTarget::edge(AClip.bottom());
    target.Clip = QRect(0, 0, ARows.Width, ARows.Height) & QRect(x1, y1, x2 - x1, y2 - y1);
    target.Dx = AAt.x();
    target.Dy = AAt.y();
    DotStamper stamp(target, FDrawInfo.StrokeColor, AScaleX, AScaleY);
    paintDots(*this, stamp);
    return true;
}

TvgRect TKAVRI2DPathModel::liveBox() const
{
    TvgRect b {FarAway, FarAway, -FarAway, -FarAway};
    for (const TDrawEvent& ev : FDrawEvent) {
        if (ev.Pass)
            continue;
        b.Left = std::min(b.Left, ev.Position.X);
        b.Top = std::min(b.Top, ev.Position.Y);
        b.Right = std::max(b.Right, ev.Position.X);
        b.Bottom = std::max(b.Bottom, ev.Position.Y);
    }
    return b;
}

void TKAVRI2DPathModel::paintMarker(QPainter& APainter, double AScaleX, double AScaleY) const
{
    const float t = FDrawInfo.StrokeThickness;
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QColor::fromRgba(FDrawInfo.FillColor));
    APainter.setOpacity(APainter.opacity() * 0.5);
    std::vector<TvgPoint> poly;
    QPolygonF qpoly(5);
    TvgPoint prev = FDrawEvent.front().Position;
    for (const TDrawEvent& ev : FDrawEvent) {
        if (!ev.Pass) {
            LineToPolygon(prev, ev.Position, poly, t, MarkerNibAngle);
            for (int i = 0; i < 5; ++i)
                qpoly[i] = QPointF(poly[std::size_t(i)].X * AScaleX, poly[std::size_t(i)].Y * AScaleY);
            APainter.drawPolygon(qpoly);
        }
        prev = ev.Position;
    }
    APainter.restore();
}
