/*
 * Gives a see-through X window a shape that follows what its scene paints, using the X shape
 * extension. Items report geometry changes through outlineMoved, which bumps a shared counter.
 * WindowShape::update checks that counter, then a walk of the visible items, against what it saw
 * last; unless forced, it only turns the window's picture into a region and sends it on a change.
 * With a compositor the window stays whole and only its input follows the painted pixels. Without
 * one, the bounding shape is cut to pixels at opaqueAlpha or above.
 */
#include "platform/ui/detail/WindowShape.h"

#include <QGraphicsItem>
#include <QGuiApplication>
#include <QTransform>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ui::detail {

QRegion paintedRegion(const QImage& picture, int minAlpha)
{
    // Converted only when needed; both 32-bit formats with alpha are read as they are.
    const QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At least 1, so fully transparent pixels never count as painted.
    minAlpha = std::clamp(minAlpha, 1, 255);
    // Rows with the same runs are merged into one band, which is the y-x banded form a region is
    // built from directly.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, runs;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto& [from, to] : band)
            rects.emplace_back(from, bandTop, to - from, bottom - bandTop);
    };
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        runs.clear();
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) < minAlpha) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < image.width() && qAlpha(line[x]) >= minAlpha)
                ++x;
            runs.emplace_back(from, x);
        }
        // Example: rows 0 and 1 are painted at x 1 and 2 and row 2 is empty. Row 0 opens a band,
        // and row 2 differs and closes it as the rectangle (1, 0, 2, 2).
        if (runs != band) {
            closeBand(y);
            band.swap(runs);
            bandTop = y;
        }
    }
    // The last band runs to the image's bottom; an empty band adds nothing.
    closeBand(image.height());
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The input shape came with version 1.1 of the extension; asked once a connection.
bool hasInputShape(xcb_connection_t* c)
{
    static xcb_connection_t* asked = nullptr;
    static bool answer = false;
    // Only the last connection asked is remembered, and its answer is reused, false included.
    if (c == asked)
        return answer;
    asked = c;
    answer = false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shape_id);
    if (!ext || !ext->present)
        return false;
    Reply<xcb_shape_query_version_reply_t> version(xcb_shape_query_version_reply(c, xcb_shape_query_version(c), nullptr), &std::free);
    // The extension must be at version 1.1 or later; a failed query reads as no input shape.
    answer = version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 1));
    return answer;
}

bool hasShape(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shape_id);
    return ext && ext->present;
}

void setShape(xcb_connection_t* c, xcb_window_t window, xcb_shape_kind_t kind, const QRegion* region)
{
    if (!region) {
        // A null region removes the shape, so the window's whole rectangle counts again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, window, 0, 0, XCB_NONE);
        return;
    }
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(region->rectCount()));
    for (const QRect& r : *region)
        rects.push_back({ int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()) });
    // No rectangles is a real, empty shape: nothing of the window shows or takes clicks.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, uint32_t(rects.size()), rects.data());
}

} // namespace

namespace {

// The compositor selection of the window's screen. A window keeps its screen, so the two round
// trips that find it are paid once a window rather than at every reshape.
xcb_atom_t compositorSelection(xcb_connection_t* c, xcb_window_t id)
{
    static xcb_connection_t* askedConnection = nullptr;
    static xcb_window_t askedWindow = XCB_NONE;
    static xcb_atom_t answer = XCB_NONE;
    // Only one window is remembered, and only a found atom is stored, so a failed look-up is tried
    // again on the next call.
    if (c == askedConnection && id == askedWindow)
        return answer;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry)
        return XCB_NONE;
    int screen = 0;
    // The screen's number is the index of the root the window sits under; _NET_WM_CM_Sn is the
    // selection a compositing manager owns for screen n.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++screen)
        if (it.data->root == geometry->root)
            break;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr), &std::free);
    if (!atom)
        return XCB_NONE;
    askedConnection = c;
    askedWindow = id;
    answer = atom->atom;
    return answer;
}

} // namespace

bool compositorActive(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const xcb_atom_t selection = compositorSelection(c, xcb_window_t(window->winId()));
    if (selection == XCB_NONE)
        return false;
    // Asked afresh: a compositor can start or stop at any time.
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    // An owner means a compositor runs on that screen.
    return owner && owner->owner != XCB_NONE;
}

bool passPointerThrough(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !hasInputShape(c))
        return false;
    const QRegion none;
    // An empty input shape: the window takes no clicks, and they reach whatever lies below it.
    setShape(c, xcb_window_t(window->winId()), XCB_SHAPE_SK_INPUT, &none);
    return true;
}

namespace {

// Shared by every WindowShape: each outlineMoved call bumps the counter and calls one listener,
// which each setOutlineListener call replaces.
quint64 outlineChanges = 0;
void (*outlineListener)() = nullptr;

} // namespace

quint64 outlineGeneration() { return outlineChanges; }

void outlineMoved()
{
    ++outlineChanges;
    if (outlineListener)
        outlineListener();
}

void setOutlineListener(void (*listener)()) { outlineListener = listener; }

void WindowShape::collect(const QGraphicsItem* item, std::vector<Shown>& out)
{
    // A hidden or fully transparent item is skipped along with all it carries; the others are
    // listed depth first, in child order.
    if (!item->isVisible() || item->effectiveOpacity() <= 0)
        return;
    out.push_back({ item, item->sceneBoundingRect(), item->effectiveOpacity() });
    for (const QGraphicsItem* child : item->childItems())
        collect(child, out);
}

bool WindowShape::outlineChanged(const QGraphicsItem* root, QSize size)
{
    // Nothing anywhere has moved since the last walk: a new video frame, a repainted button.
    const quint64 now = outlineGeneration();
    if (m_walked && now == m_generation && size == m_size)
        return false;
    m_generation = now;
    m_walked = true;
    std::vector<Shown> outline;
    outline.reserve(m_outline.size());
    collect(root, outline);
    // A walk after the counter changed can still find the same outline, as when an item moved and
    // came back.
    if (size == m_size && outline == m_outline)
        return false;
    m_outline = std::move(outline);
    m_size = size;
    return true;
}

void WindowShape::update(QWidget* window, const QGraphicsItem* root, QSize size, const std::function<QImage()>& picture, bool force)
{
    if (!window || !root || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const bool changed = outlineChanged(root, size);
    // A repaint that moved nothing (a new frame of a live thumbnail) keeps the shape set last, and
    // costs no look-up of the display connection. A window made again (new flags) starts without one.
    if (!force && !changed && m_applied && xcb_window_t(window->internalWinId()) == m_window)
        return;
    xcb_connection_t* c = connection();
    if (!c || !hasShape(c))
        return;
    const auto id = xcb_window_t(window->winId());

    // With a compositor and input shapes, any alpha counts as painted for input; otherwise the
    // bounding shape itself cuts off pixels below opaqueAlpha.
    const bool blended = compositorActive(window) && hasInputShape(c);
    QRegion painted = paintedRegion(picture(), blended ? 1 : opaqueAlpha);
    // Scaled by the window's pixel ratio: at a ratio of 2, each rectangle's position and size
    // double.
    if (const qreal dpr = window->devicePixelRatioF(); dpr != 1)
        painted = QTransform::fromScale(dpr, dpr).map(painted);
    if (blended) {
        setShape(c, id, XCB_SHAPE_SK_BOUNDING, nullptr);
        setShape(c, id, XCB_SHAPE_SK_INPUT, &painted);
    } else {
        // The bounding shape limits the input as well.
        if (hasInputShape(c))
            setShape(c, id, XCB_SHAPE_SK_INPUT, nullptr);
        setShape(c, id, XCB_SHAPE_SK_BOUNDING, &painted);
    }
    xcb_flush(c);
    // Recorded so that a later repaint with no change can skip all of this.
    m_applied = true;
    m_window = id;
}

void WindowShape::clear(QWidget* window)
{
    // The kept outline is dropped even when nothing is sent, so the next update walks and sends
    // again.
    const bool wasApplied = m_applied;
    m_applied = false;
    m_outline.clear();
    m_size = QSize();
    m_walked = false;
    xcb_connection_t* c = connection();
    // Shapes are removed only if this object set one.
    if (!wasApplied || !c || !window || !window->testAttribute(Qt::WA_WState_Created) || !hasShape(c))
        return;
    const auto id = xcb_window_t(window->winId());
    setShape(c, id, XCB_SHAPE_SK_BOUNDING, nullptr);
    if (hasInputShape(c))
        setShape(c, id, XCB_SHAPE_SK_INPUT, nullptr);
    xcb_flush(c);
}

} // namespace ui::detail
