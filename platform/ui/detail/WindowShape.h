#pragma once
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <functional>
#include <vector>

class QGraphicsItem;
class QWidget;

namespace ui::detail {

// The pixels of a picture whose alpha reaches minAlpha, as a region of whole pixels.
QRegion paintedRegion(const QImage& picture, int minAlpha);

// Counts the changes that can move the outline of what a scene shows: an item placed, sized,
// turned, shown, hidden, faded, given another parent, made or gone. Scene items report them
// (outlineMoved); a window whose count has not moved since its last look has the same outline,
// without a walk over its items at every repaint.
quint64 outlineGeneration();
void outlineMoved();
// Called after every such change while set (what is shown apart from the form follows it).
void setOutlineListener(void (*listener)());

// Lets the pointer pass through a native child window to its parent: clicks and moves over it
// reach the window under it. False where the X server cannot.
bool passPointerThrough(QWidget* window);

// Whether a compositing manager draws the screen of this window (it owns _NET_WM_CM_S<screen>).
// Without an X11 connection (offscreen) there is none.
bool compositorActive(QWidget* window);

// Keeps the X shape of a per-pixel-alpha window in step with what its scene paints, so that the
// unpainted parts show and pass clicks to the windows below. With a compositor only the input shape
// is set: the alpha edges stay smooth. Without one the bounding shape is set as well, since the X
// server would otherwise paint the unpainted parts black.
// Working out the shape renders the scene once, so it is done only when the outline of what is shown
// (the shown items, their places and opacities, the window size) changed, never for a change of
// content inside an unchanged outline such as a new video frame.
class WindowShape {
public:
    // Brings the window's shape up to date with the scene under root; picture renders the scene at
    // the window's size. force works the shape out even when the outline has not changed.
    void update(QWidget* window, const QGraphicsItem* root, QSize size, const std::function<QImage()>& picture, bool force);
    // Takes any shape off the window.
    void clear(QWidget* window);
    // Whether the outline of what is shown under root differs from the one seen last; remembers it.
    // This is the whole cost of a repaint that changes no outline.
    bool outlineChanged(const QGraphicsItem* root, QSize size);

    // An alpha from this value on counts as painted where no compositor blends the edges: fainter
    // pixels (edge fringes, soft shadows) would show as dark smudges.
    static constexpr int opaqueAlpha = 128;

private:
    struct Shown {
        const QGraphicsItem* item;
        QRectF box;
        double opacity;
        bool operator==(const Shown&) const = default;
    };
    static void collect(const QGraphicsItem* item, std::vector<Shown>& out);

    std::vector<Shown> m_outline;
    QSize m_size;
    quint64 m_generation = 0;
    bool m_walked = false;
    unsigned long m_window = 0;
    bool m_applied = false;
};

} // namespace ui::detail
