#include "draw/u_KAVRI2DDrawLayer_Board.h"

#include "platform/sys/Cores.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>
#include <unordered_map>

namespace {

// As the scene's view and screenshots paint.
constexpr QPainter::RenderHints BoardHints =
    QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;

// Above this share of the picture a change is drawn as a whole, in bands.
constexpr double WholeShare = 0.25;

int defaultBands() { return std::clamp(sys::UsableCores(), 1, 8); }

// Whether the painter paints a window on the screen, not a picture taken of it.
bool onScreen(const QPainter& APainter)
{
    const QPaintDevice* device = APainter.device();
    return device && device->devType() == QInternal::Widget;
}

} // namespace

TKAVRI2DLayerBoard::TKAVRI2DLayerBoard(ui::Object* AParent)
    : ui::Layout(AParent)
    , FBands(defaultBands())
{
}

TKAVRI2DLayerBoard::~TKAVRI2DLayerBoard() { StopJob(); }

void TKAVRI2DLayerBoard::SetBands(int AValue) { FBands = std::clamp(AValue, 1, 64); }

void TKAVRI2DLayerBoard::Invalidate()
{
    FPicture = QImage();
    FShown.clear();
    if (FJob)
        FJob->Stop = true;
    repaint();
}

bool TKAVRI2DLayerBoard::TShown::sameAs(const TShown& o) const
{
    return Layer == o.Layer && Serial == o.Serial && Version == o.Version && ToPicture == o.ToPicture
        && Opacity == o.Opacity && Width == o.Width && Height == o.Height;
}

std::vector<TKAVRI2DLayer*> TKAVRI2DLayerBoard::Settled() const
{
    std::vector<TKAVRI2DLayer*> out;
    for (ui::Object* o : children()) {
        if (!o->visible())
            continue;
        auto* L = dynamic_cast<TKAVRI2DLayer*>(o);
        if (!L || !L->children().empty())
            break;
        out.push_back(L);
    }
    return out;
}

bool TKAVRI2DLayerBoard::paintsChild(const ui::Object& AChild) const
{
    const auto* L = dynamic_cast<const TKAVRI2DLayer*>(&AChild);
    return L && L->BoardPass == FPass;
}

std::vector<TKAVRI2DLayerBoard::TShown> TKAVRI2DLayerBoard::Describe(const std::vector<TKAVRI2DLayer*>& ALayers,
    const QTransform& ABoardToPicture) const
{
    const QRect all = FPicture.rect(); // the picture is sized before the layers are described
    std::vector<TShown> out;
    out.reserve(ALayers.size());
    for (TKAVRI2DLayer* L : ALayers) {
        TShown s {L, L->Serial(), L->ContentVersion(), L->transformToParent() * ABoardToPicture, L->opacity(),
            L->width(), L->height(), {}};
        // A pixel of antialiasing beyond the frame.
        s.Box = s.ToPicture.mapRect(L->localRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & all;
        out.push_back(s);
    }
    return out;
}

TKAVRI2DLayerBoard::TShownIndex TKAVRI2DLayerBoard::IndexShown() const
{
    TShownIndex index;
    index.reserve(FShown.size());
    for (std::size_t i = 0; i < FShown.size(); ++i)
        index.emplace(FShown[i].Layer, i);
    return index;
}

bool TKAVRI2DLayerBoard::Changes(const std::vector<TShown>& ANow, const TShownIndex& ABefore, QRegion& ADirty) const
{
    // Layers kept must keep their order; a layer moved among the others is drawn whole.
    std::size_t lastKept = 0;
    bool anyKept = false;
    std::vector<bool> kept(FShown.size(), false);
    for (const TShown& s : ANow) {
        const auto it = ABefore.find(s.Layer);
        if (it == ABefore.end() || FShown[it->second].Serial != s.Serial) {
            ADirty += s.Box;
            continue;
        }
        const std::size_t i = it->second;
        if (anyKept && i < lastKept)
            return false;
        anyKept = true;
        lastKept = i;
        kept[i] = true;
        if (!FShown[i].sameAs(s)) {
            ADirty += FShown[i].Box;
            ADirty += s.Box;
        }
    }
    for (std::size_t i = 0; i < FShown.size(); ++i)
        if (!kept[i])
            ADirty += FShown[i].Box;
    double area = 0;
    for (const QRect& r : ADirty)
        area += double(r.width()) * double(r.height());
    return area <= WholeShare * double(FPicture.width()) * double(FPicture.height());
}

namespace {

// Whether ANow is AOld moved by whole pixels ABy. A pan adds to positions kept in single
// precision, whose rounding at board coordinates in the thousands is about 1e-4 of a pixel: far
// below what shows, as the dots of a stroke land on whole pixels.
bool movedBy(const QTransform& AOld, const QTransform& ANow, QPoint ABy)
{
    constexpr double eps = 1e-3;
    return AOld.m11() == ANow.m11() && AOld.m12() == ANow.m12() && AOld.m21() == ANow.m21() && AOld.m22() == ANow.m22()
        && std::abs(ANow.dx() - AOld.dx() - ABy.x()) < eps && std::abs(ANow.dy() - AOld.dy() - ABy.y()) < eps;
}

} // namespace

QPoint TKAVRI2DLayerBoard::Shift(const std::vector<TShown>& ANow, const TShownIndex& ABefore) const
{
    // The move of the first layer kept, when it is by whole pixels and more than half the layers
    // kept made it.
    std::optional<QPoint> by;
    std::size_t kept = 0, moved = 0;
    for (const TShown& s : ANow) {
        const auto it = ABefore.find(s.Layer);
        if (it == ABefore.end() || FShown[it->second].Serial != s.Serial)
            continue;
        ++kept;
        const QTransform& o = FShown[it->second].ToPicture;
        if (!by) {
            const double dx = std::round(s.ToPicture.dx() - o.dx()), dy = std::round(s.ToPicture.dy() - o.dy());
            if (std::abs(dx) > 1e6 || std::abs(dy) > 1e6)
                return {};
            by = QPoint(int(dx), int(dy));
        }
        moved += movedBy(o, s.ToPicture, *by);
    }
    return by && moved * 2 > kept ? *by : QPoint();
}

QRegion TKAVRI2DLayerBoard::Scroll(QPoint ABy, const std::vector<TShown>& ANow)
{
    // The pixels move within the picture, row by row in the order that never reads a row already
    // written; what came into view is cleared.
    const int w = FPicture.width(), h = FPicture.height();
    const int dx = ABy.x(), dy = ABy.y();
    if (std::abs(dx) < w && std::abs(dy) < h) {
        uchar* bits = FPicture.bits();
        const qsizetype bpl = FPicture.bytesPerLine();
        const std::size_t bytes = std::size_t(w - std::abs(dx)) * 4;
        const int fromX = std::max(0, -dx), toX = std::max(0, dx);
        const auto move = [&](int y) {
            std::memmove(bits + qsizetype(y) * bpl + toX * 4, bits + qsizetype(y - dy) * bpl + fromX * 4, bytes);
        };
        if (dy > 0)
            for (int y = h - 1; y >= dy; --y)
                move(y);
        else
            for (int y = 0; y < h + dy; ++y)
                move(y);
    }
    const QRect all = FPicture.rect();
    const QRegion strip = QRegion(all) - QRegion(all.translated(ABy));
    for (const QRect& r : strip)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memset(FPicture.scanLine(y) + r.left() * 4, 0, std::size_t(r.width()) * 4);
    std::unordered_map<const TKAVRI2DLayer*, const TShown*> now;
    now.reserve(ANow.size());
    for (const TShown& s : ANow)
        now.emplace(s.Layer, &s);
    const QTransform shift = QTransform::fromTranslate(ABy.x(), ABy.y());
    for (TShown& s : FShown) {
        const auto it = now.find(s.Layer);
        if (it != now.end() && it->second->Serial == s.Serial && movedBy(s.ToPicture, it->second->ToPicture, ABy)) {
            // Moved with the picture: as it is now.
            s.ToPicture = it->second->ToPicture;
            s.Box = it->second->Box;
        } else {
            s.ToPicture = s.ToPicture * shift;
            s.Box = s.Box.translated(ABy) & all;
        }
    }
    // What came into view; a layer reaching into it from outside is drawn there again.
    return strip;
}

void TKAVRI2DLayerBoard::DrawLayer(QPainter& APainter, const TShown& AShown)
{
    APainter.save();
    APainter.setTransform(AShown.ToPicture);
    APainter.setOpacity(AShown.Opacity);
    AShown.Layer->PaintDirect(APainter);
    APainter.restore();
}

void TKAVRI2DLayerBoard::DrawBands(QImage& APicture, const std::vector<TShown>& AShown, int ABands,
    const std::function<void(QPainter&, std::size_t)>& APaintLayer, const std::atomic<bool>* AStop)
{
    const int w = APicture.width(), h = APicture.height();
    const int n = std::clamp(ABands, 1, std::max(1, h));
    uchar* bits = APicture.bits(); // detached here, before any band starts
    const qsizetype bpl = APicture.bytesPerLine();
    const auto band = [&](int b) {
        const int y0 = int(int64_t(h) * b / n), y1 = int(int64_t(h) * (b + 1) / n);
        if (y1 <= y0)
            return;
        std::memset(bits + qsizetype(y0) * bpl, 0, std::size_t(qsizetype(y1 - y0) * bpl));
        // Each band paints through a picture of its own over the whole board's pixels, cut to its
        // rows: every layer lands at the very coordinates it has on one thread, so a coordinate
        // on half a pixel rounds the same way in every band.
        QImage all(bits, w, h, bpl, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&all);
        p.setRenderHints(BoardHints);
        const QRect mine(0, y0, w, y1 - y0);
        p.setClipRect(mine);
        for (std::size_t i = 0; i < AShown.size(); ++i) {
            if (AStop && *AStop)
                return;
            const TShown& s = AShown[i];
            if (!s.Box.intersects(mine))
                continue;
            p.save();
            p.setTransform(s.ToPicture);
            p.setOpacity(s.Opacity);
            APaintLayer(p, i);
            p.restore();
        }
    };
    std::vector<std::thread> workers;
    std::exception_ptr failed;
    try {
        workers.reserve(std::size_t(n - 1));
        for (int b = 1; b < n; ++b)
            workers.emplace_back([&band, b] {
                try {
                    band(b);
                } catch (...) {
                    // Out of memory in a band: it stays as far as it got, never past the join.
                }
            });
    } catch (...) {
        // No thread to be had: what is left is drawn here.
    }
    try {
        for (int b = int(workers.size()) + 1; b < n; ++b)
            band(b);
        band(0);
    } catch (...) {
        failed = std::current_exception();
    }
    // Every worker is joined before anything leaves: the layers and the pixels are the caller's.
    for (std::thread& t : workers)
        t.join();
    if (failed)
        std::rethrow_exception(failed);
}

void TKAVRI2DLayerBoard::DrawWhole(const std::vector<TShown>& AShown)
{
    // The layers stay as they are while the GUI thread waits here for the bands.
    DrawBands(FPicture, AShown, FBands, [&](QPainter& p, std::size_t i) { AShown[i].Layer->PaintDirect(p); }, nullptr);
    ++FDrawn;
}

std::optional<QTransform> TKAVRI2DLayerBoard::Moved(const std::vector<TShown>& ANow, const TShownIndex& ABefore) const
{
    // The scale and shift that take the first layer kept from its old box to its new one; it
    // holds when more than half the layers kept went that way, to within a pixel.
    std::optional<QTransform> by;
    std::size_t kept = 0, agree = 0;
    for (const TShown& s : ANow) {
        const auto it = ABefore.find(s.Layer);
        if (it == ABefore.end() || FShown[it->second].Serial != s.Serial)
            continue;
        const TShown& o = FShown[it->second];
        const QRectF was = o.ToPicture.mapRect(QRectF(0, 0, o.Width, o.Height));
        const QRectF is = s.ToPicture.mapRect(QRectF(0, 0, s.Width, s.Height));
        if (!(was.width() > 2) || !(is.width() > 2))
            continue;
        ++kept;
        if (!by) {
            const double k = is.width() / was.width();
            if (!std::isfinite(k) || k <= 0)
                return {};
            const QPointF t = is.center() - was.center() * k;
            by = QTransform(k, 0, 0, k, t.x(), t.y());
        }
        const double k = by->m11();
        const QPointF c = by->map(was.center());
        agree += std::abs(c.x() - is.center().x()) <= 1 && std::abs(c.y() - is.center().y()) <= 1
            && std::abs(was.width() * k - is.width()) <= 1 && std::abs(was.height() * k - is.height()) <= 1;
    }
    if (!by || agree * 2 <= kept)
        return {};
    return by;
}

bool TKAVRI2DLayerBoard::StartJob(const std::vector<TShown>& AShown, QSize ASize)
{
    auto job = std::make_unique<TJob>();
    job->Shown = AShown;
    job->Drawings.reserve(AShown.size());
    for (const TShown& s : AShown)
        job->Drawings.push_back(s.Layer->Drawing());
    job->Size = ASize;
    job->Fraction = FFraction;
    job->Scale = FScale;
    job->Base = FDrawn;
    // One core is left to the GUI thread.
    job->Bands = std::max(1, std::min(FBands, sys::UsableCores() - 1));
    job->Id = ++FJobs;
    TJob* raw = job.get();
    const ui::Weak<TKAVRI2DLayerBoard> self(this);
    try {
        FWorker = std::thread([raw, self, id = job->Id] {
            try {
                raw->Picture = QImage(raw->Size, QImage::Format_ARGB32_Premultiplied);
                if (!raw->Picture.isNull()) {
                    DrawBands(raw->Picture, raw->Shown, raw->Bands,
                        [raw](QPainter& p, std::size_t i) { raw->Drawings[i]->Paint(p); }, &raw->Stop);
                    raw->Complete = !raw->Stop;
                }
            } catch (...) {
                // Out of memory: the board is drawn on the GUI thread instead.
            }
            raw->Finished = true;
            try {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, id] {
                        if (TKAVRI2DLayerBoard* board = self.get())
                            board->JobDone(id, true);
                    },
                    Qt::QueuedConnection);
            } catch (...) {
                // The next paint finds the picture done all the same.
            }
        });
    } catch (...) {
        return false; // no thread to be had: the picture is drawn here
    }
    FJob = std::move(job);
    return true;
}

void TKAVRI2DLayerBoard::JobDone(uint64_t AId, bool ARepaint)
{
    // The message of a job a paint has already taken in finds another job, or none.
    if (!FJob || FJob->Id != AId)
        return;
    if (FWorker.joinable())
        FWorker.join();
    const std::unique_ptr<TJob> job = std::move(FJob);
    // A worker that failed on its own (out of memory) is not asked again until a picture has been
    // drawn here.
    FWorkerFailed = !job->Complete && !job->Stop;
    if (job->Complete && job->Base == FDrawn && job->Size == FPicture.size() && job->Fraction == FFraction
        && job->Scale == FScale) {
        FPicture = std::move(job->Picture);
        FShown = std::move(job->Shown);
    }
    if (ARepaint)
        repaint();
}

void TKAVRI2DLayerBoard::StopJob()
{
    if (FJob)
        FJob->Stop = true;
    if (FWorker.joinable())
        FWorker.join();
    FJob.reset();
}

void TKAVRI2DLayerBoard::DrawPart(const std::vector<TShown>& AShown, const QRegion& ADirty)
{
    QPainter p(&FPicture);
    p.setRenderHints(BoardHints);
    for (const QRect& r : ADirty) {
        p.setClipping(false);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setClipRect(r);
        for (const TShown& s : AShown)
            if (s.Box.intersects(r))
                DrawLayer(p, s);
    }
}

void TKAVRI2DLayerBoard::PaintOneByOne(QPainter& APainter, const std::vector<TKAVRI2DLayer*>& ALayers)
{
    for (TKAVRI2DLayer* L : ALayers) {
        APainter.save();
        APainter.setTransform(L->transformToParent() * APainter.transform());
        APainter.setOpacity(APainter.opacity() * L->opacity());
        L->PaintShown(APainter);
        APainter.restore();
    }
    FLastUpdate = TUpdate::Direct;
}

void TKAVRI2DLayerBoard::paint(QPainter& APainter)
{
    // A picture the worker has done lands now, whether or not its message has come.
    if (FJob && FJob->Finished)
        JobDone(FJob->Id, false);
    ++FPass;
    const std::vector<TKAVRI2DLayer*> settled = Settled();
    for (TKAVRI2DLayer* L : settled)
        L->BoardPass = FPass;

    // The picture is kept at one scale of device pixels to board units (a high-density screen
    // has two). A scale it is not kept at is taken up when two paints in a row ask for it: a
    // thumbnail between two paints of the screen never throws the screen's picture away.
    const QTransform dt = APainter.deviceTransform();
    const bool plain = dt.type() <= QTransform::TxScale && dt.m11() > 0 && dt.m11() == dt.m22()
        && APainter.opacity() == 1.0 && APainter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const double scale = plain ? dt.m11() : 0.0;
    const bool take = plain && (FPicture.isNull() || scale == FScale || scale == FLastScale);
    FLastScale = scale;
    if (!take) {
        PaintOneByOne(APainter, settled);
        return;
    }

    const QPoint origin(int(std::floor(dt.dx())), int(std::floor(dt.dy())));
    const QPointF fraction(dt.dx() - origin.x(), dt.dy() - origin.y());
    const QSize size(int(std::ceil(width() * scale + fraction.x())), int(std::ceil(height() * scale + fraction.y())));
    if (size.isEmpty())
        return;
    bool whole = FPicture.size() != size || fraction != FFraction || scale != FScale;
    if (whole) {
        StopJob();
        FPicture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        FFraction = fraction;
        FScale = scale;
        FShown.clear();
        if (FPicture.isNull()) {
            // No memory for the picture: the board still shows.
            PaintOneByOne(APainter, settled);
            return;
        }
    }
    std::vector<TShown> shown = Describe(settled, QTransform(scale, 0, 0, scale, fraction.x(), fraction.y()));
    const QTransform engine = APainter.worldTransform().inverted() * dt;
    QRegion dirty;
    if (!whole) {
        const TShownIndex before = IndexShown();
        const QPoint by = Shift(shown, before);
        if (!by.isNull())
            dirty += Scroll(by, shown);
        whole = !Changes(shown, before, dirty);
        if (whole && FDrawInBackground && !FWorkerFailed && onScreen(APainter)) {
            const std::optional<QTransform> moved = Moved(shown, before);
            // A worker busy with an earlier change finishes first; its picture is closer than
            // the last one, and the next is started when it lands.
            if (moved && (FJob || StartJob(shown, size))) {
                // The last picture where the layers went, until the worker has drawn the new one.
                APainter.save();
                APainter.setWorldTransform(*moved * QTransform::fromTranslate(origin.x(), origin.y()) * engine.inverted());
                // Unsmoothed: shown for a moment, at a third of the cost.
                APainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                APainter.drawImage(QPointF(0, 0), FPicture);
                APainter.restore();
                // A layer the last picture does not hold (a stroke just finished) shows on it.
                std::vector<TKAVRI2DLayer*> fresh;
                for (const TShown& now : shown) {
                    const auto it = before.find(now.Layer);
                    if (it == before.end() || FShown[it->second].Serial != now.Serial)
                        fresh.push_back(now.Layer);
                }
                PaintOneByOne(APainter, fresh);
                FLastUpdate = TUpdate::Scaled;
                return;
            }
        }
    }
    if (whole) {
        if (FJob)
            FJob->Stop = true; // what it would bring is drawn here now
        DrawWhole(shown);
        FWorkerFailed = false;
        FLastUpdate = TUpdate::Whole;
    } else if (!dirty.isEmpty()) {
        DrawPart(shown, dirty);
        FLastUpdate = TUpdate::Part;
    } else {
        FLastUpdate = TUpdate::None;
    }
    FShown = std::move(shown);
    // Pixel for pixel onto the device, its first pixel on a whole one: a plain copy.
    APainter.save();
    APainter.setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()) * engine.inverted());
    APainter.drawImage(QPointF(0, 0), FPicture);
    APainter.restore();
}
