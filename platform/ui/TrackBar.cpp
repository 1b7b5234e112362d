/*
 * A slider whose value runs from min to max, shown by a round Thumb child. valueAt maps a position
 * along the axis to a value and positionOf maps back; both work over the length less one thumb, so
 * the thumb's centre stays half a thumb from each end. Presses on the thumb or the groove go
 * through beginDrag, dragTo and endDrag. With tracking, OnChange fires on each step; without it,
 * once on release if the value moved. HudTrackBar adds focus, a gradient groove and, while
 * focused, a blurred glow painted beyond its own rectangle.
 */
#include "platform/ui/TrackBar.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/Tween.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace ui {

namespace {

QColor mix(const QColor& from, const QColor& to, float t)
{
    // Each channel is a linear blend, rounded; e.g. 0 to 255 at t 0.5 gives 128, since lround
    // rounds 127.5 away from zero.
    auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
        channel(from.alpha(), to.alpha()));
}

// How far the focus glow blurs in one pass, and in all.
constexpr int glowPasses = 2;
// The radius of one pass is glowSoftness times 10 pixels. The reach is that radius times the
// number of passes, because each pass spreads by one radius.
int glowBlur() { return int(std::lround(hud::glowSoftness * 10)); }
int glowReach() { return glowBlur() * glowPasses; }

// Box blur of every channel of a premultiplied picture, along the rows, then along the columns.
void boxBlur(QImage& image, int radius)
{
    if (radius <= 0)
        return;
    const int w = image.width(), h = image.height();
    // One buffer fits a row or a column. Each line is copied into it first, so the sums read
    // unblurred values while results are written back in place.
    std::vector<QRgb> line(size_t(std::max(w, h)));
    auto blur = [&](auto pixel, int n) {
        for (int i = 0; i < n; ++i)
            line[size_t(i)] = pixel(i);
        for (int i = 0; i < n; ++i) {
            int a = 0, r = 0, g = 0, b = 0;
            // The window is cut at the ends of the line; it holds up to 2r+1 pixels.
            for (int k = std::max(0, i - radius); k <= std::min(n - 1, i + radius); ++k) {
                const QRgb p = line[size_t(k)];
                a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
            }
            // Dividing by the full span at the ends too fades pixels near the border. E.g. radius
            // 1 and a lone opaque pixel at the start of a clear row give alpha 85 at positions 0
            // and 1.
            const int span = 2 * radius + 1; // outside the picture counts as clear
            pixel(i) = qRgba(r / span, g / span, b / span, a / span);
        }
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The accessor returns a reference, so the same routine reads and writes rows here and
        // columns below.
        blur([row](int x) -> QRgb& { return row[x]; }, w);
    }
    for (int x = 0; x < w; ++x)
        blur([&image, x](int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; }, h);
}

}

Thumb::Thumb(TrackBar& track)
    : Object(&track)
    , m_track(track)
    , m_hot(std::make_unique<detail::Tween>(hud::thumbFadeMs, [this] { repaint(); }))
{
    setSize(hud::thumbSize, hud::thumbSize);
}

Thumb::~Thumb() = default;

void Thumb::paint(QPainter& painter)
{
    painter.setPen(QPen(hud::thumbStroke, 1));
    // The hot value, from 0 to 1, blends the fill toward the hot fill.
    painter.setBrush(mix(hud::thumbFill, hud::thumbHotFill, m_hot->value()));
    painter.drawEllipse(localRect().adjusted(0.5, 0.5, -0.5, -0.5));
}

// The target is 1 while hovered or held, so a thumb dragged off under the pointer keeps its hot
// colour until release.
void Thumb::fade() { m_hot->moveTo(isMouseOver() || isMouseDown() ? 1 : 0); }

void Thumb::mouseEnter()
{
    Object::mouseEnter();
    fade();
}

void Thumb::mouseLeave()
{
    Object::mouseLeave();
    fade();
}

void Thumb::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    fade();
    if (button != MouseButton::Left)
        return;
    const QPointF inTrack = m_track.absoluteToLocal(localToAbsolute(QPointF(x, y)));
    // The grab offset is the pointer's distance from the thumb's centre, and dragTo subtracts it
    // so the value doesn't jump; e.g. a press 3 past the centre gives 3.
    const float centre = m_track.alongOf(position()) + hud::thumbSize / 2;
    m_track.beginDrag(m_track.alongOf(inTrack), m_track.alongOf(inTrack) - centre);
}

void Thumb::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    // Moves arrive in the thumb's coordinates, which shift as it moves, so they are converted
    // through the scene into the track's coordinates.
    m_track.dragTo(m_track.alongOf(m_track.absoluteToLocal(localToAbsolute(QPointF(x, y)))));
}

void Thumb::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseUp(button, shift, x, y);
    fade();
    m_track.endDrag();
}

TrackBar::TrackBar(Object* parent)
    : Object(parent)
    , m_thumb(new Thumb(*this))
{
    setSize(100, 13);
    placeThumb();
}

void TrackBar::setMin(float min)
{
    m_min = min;
    // A min set above max pulls max up with it, so the range is never inverted.
    if (m_max < m_min)
        m_max = m_min;
    // The value is pulled into range with OnChange. The placeThumb after it is still needed when
    // the value stays the same but the range changes.
    if (m_value < m_min)
        changeValue(m_min, true);
    placeThumb();
}

void TrackBar::setMax(float max)
{
    m_max = max;
    if (m_min > m_max)
        m_min = m_max;
    if (m_value > m_max)
        changeValue(m_max, true);
    placeThumb();
}

void TrackBar::setValue(float value) { changeValue(value, true); }

void TrackBar::changeValue(float value, bool notify)
{
    // The value is clamped before the comparison, so a value that clamps to the current one does
    // nothing and fires nothing.
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    placeThumb();
    if (notify)
        detail::dispatch(OnChange, this);
}

void TrackBar::setOrientation(Orientation o)
{
    m_orientation = o;
    placeThumb();
}

float TrackBar::valueAt(float along) const
{
    // The length is the extent along the axis less one thumb. E.g. with width 100 and a 10-wide
    // thumb the length is 90, and over 0..10 an along of 50 gives 45/90*10 = 5.
    const float length = (m_orientation == Orientation::Horizontal ? width() : height()) - hud::thumbSize;
    // A track no longer than the thumb, or an empty range, always gives min.
    if (length <= 0 || m_max <= m_min)
        return m_min;
    float v = m_min + (along - hud::thumbSize / 2) / length * (m_max - m_min);
    // Snaps to the nearest multiple of the frequency counted from min, e.g. frequency 2 turns 5.3
    // into 6. The clamp after it catches a snap past max.
    if (m_frequency > 0)
        v = m_min + std::round((v - m_min) / m_frequency) * m_frequency;
    return std::clamp(v, m_min, m_max);
}

float TrackBar::positionOf(float value) const
{
    const float length = (m_orientation == Orientation::Horizontal ? width() : height()) - hud::thumbSize;
    // The same degenerate case puts the centre at the start, matching valueAt's answer of min.
    if (length <= 0 || m_max <= m_min)
        return hud::thumbSize / 2;
    return hud::thumbSize / 2 + (value - m_min) / (m_max - m_min) * length;
}

void TrackBar::placeThumb()
{
    // This is the thumb's leading edge; across the axis the thumb is centred.
    const float start = positionOf(m_value) - hud::thumbSize / 2;
    if (m_orientation == Orientation::Horizontal)
        m_thumb->setPosition(start, (height() - hud::thumbSize) / 2);
    else
        m_thumb->setPosition((width() - hud::thumbSize) / 2, start);
    // The glow a focused track paints around its thumb follows it; the thumb repaints itself.
    if (isFocused())
        repaint();
}

void TrackBar::resized()
{
    // The thumb's place depends on the track's length, so it moves on every resize.
    placeThumb();
    Object::resized();
}

void TrackBar::beginDrag(float along, float grabOffset)
{
    m_dragging = true;
    m_grabOffset = grabOffset;
    // The value at the grab lets endDrag tell whether a drag without tracking changed anything.
    m_valueAtGrab = m_value;
    // The press itself counts as the first drag step, so a press on the groove moves the value at
    // once.
    dragTo(along);
}

void TrackBar::dragTo(float along)
{
    if (!m_dragging)
        return;
    // OnChange fires here only when tracking; otherwise endDrag reports the drag once.
    changeValue(valueAt(along - m_grabOffset), m_tracking);
}

void TrackBar::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Without tracking, OnChange fires once and only if the drag left the value different.
    if (!m_tracking && m_value != m_valueAtGrab)
        detail::dispatch(OnChange, this);
}

void TrackBar::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    // A press on the groove puts the thumb's centre under the pointer and drags from there.
    if (button == MouseButton::Left)
        beginDrag(alongOf(QPointF(x, y)), 0);
}

void TrackBar::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    // dragTo ignores moves unless a drag started, so hovering changes nothing.
    dragTo(alongOf(QPointF(x, y)));
}

void TrackBar::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseUp(button, shift, x, y);
    endDrag();
}

QRectF TrackBar::grooveRect() const
{
    return localRect().adjusted(hud::grooveMargin, hud::grooveMargin, -hud::grooveMargin, -hud::grooveMargin);
}

void TrackBar::paint(QPainter& painter)
{
    painter.setPen(QPen(hud::grooveStroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(grooveRect());
}

HudTrackBar::HudTrackBar(Object* parent)
    : TrackBar(parent)
{
    setCanFocus(true);
}

QRectF HudTrackBar::paintRect() const
{
    const float reach = float(glowReach());
    // While focused, the paint area grows by the glow's reach on each side, so the glow drawn
    // outside the control isn't cut off; focusEnter and focusExit call updatePaintRect to apply
    // the change.
    return isFocused() ? localRect().adjusted(-reach, -reach, reach, reach) : localRect();
}

void HudTrackBar::focusEnter()
{
    updatePaintRect();
    TrackBar::focusEnter();
}

void HudTrackBar::focusExit()
{
    updatePaintRect();
    TrackBar::focusExit();
}

void HudTrackBar::paintGlow(QPainter& painter) const
{
    // The groove's and the thumb's outline in the glow colour, blurred.
    const int reach = glowReach();
    // The image is the control's size, rounded up, plus the reach on each side, so the blur has
    // room to spread. It is premultiplied so that boxBlur can average the channels directly.
    QImage glow(int(std::ceil(width())) + 2 * reach, int(std::ceil(height())) + 2 * reach, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        // The translation puts the drawing in local coordinates; the thumb's position is already
        // in the track's local coordinates.
        p.translate(reach, reach);
        p.setPen(Qt::NoPen);
        p.setBrush(hud::glow);
        p.drawRoundedRect(grooveRect(), hud::grooveRadius, hud::grooveRadius);
        if (thumb().visible())
            p.drawEllipse(QRectF(thumb().position(), QSizeF(thumb().width(), thumb().height())));
    }
    for (int pass = 0; pass < glowPasses; ++pass)
        boxBlur(glow, glowBlur());
    painter.save();
    painter.setOpacity(painter.opacity() * hud::glowOpacity);
    // Drawing at -reach lines the image up with the control, and it reaches into the area
    // paintRect enlarged.
    painter.drawImage(QPointF(-reach, -reach), glow);
    painter.restore();
}

void HudTrackBar::paint(QPainter& painter)
{
    const QRectF r = grooveRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hud::grooveTop);
    g.setColorAt(1, hud::grooveBottom);
    // The disabled opacity also applies to the glow, since it is drawn after this.
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    // The glow is drawn first so that the groove lies on top of it.
    if (isFocused())
        paintGlow(painter);
    painter.setPen(QPen(hud::grooveStroke, 1));
    painter.setBrush(g);
    painter.drawRoundedRect(r, hud::grooveRadius, hud::grooveRadius);
}

} // namespace ui
