#pragma once
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QWidget;

namespace ui {

class Object;

namespace detail {

class InsetWidget;

// The window pixels under an object shown through an opaque X window of its own, a child of the
// form's: for an object that shows something new at every frame (a live thumbnail) in a see-through
// form. The form's own repaint of it would wait for the X server before painting over what it sent
// last, clear the see-through area and send it again through the form's backing store; the inset
// renders its few pixels of the scene and sends them, and the form's pixels under it stay as they
// are. Wherever that cannot be done the same (no X display, the pixels not opaque, the object or
// the form not shown), the form repaints the object as before.
class Inset {
public:
    explicit Inset(Object& object);
    ~Inset();
    Inset(const Inset&) = delete;
    Inset& operator=(const Inset&) = delete;

    // The object shows something new; its pixels follow once control is back in the event loop
    // (so that a change made after the call is in them). False: the inset cannot show the object
    // and the form must repaint it.
    bool refreshLater();
    // Whether the inset shows the object now, and where, in the form's scene.
    bool showing() const { return m_showing; }
    QRect area() const { return m_area; }
    // The pixels sent last (for tests).
    const QImage& picture() const { return m_picture; }

private:
    friend class InsetWidget;
    void refresh();
    // The object goes back to the form's own paint.
    void stop();
    bool render(const QRect& area);
    void send();
    bool ready();

    Object& m_object;
    // Its parent, the scene's viewport, may go first and take it along.
    QPointer<QWidget> m_widget;
    QImage m_picture;
    QRect m_area;
    QTimer m_later;
    unsigned int m_gc = 0;
    int m_depth = 0;
    bool m_showing = false;
    // Whether only opaque pixels can be shown the same (set with the window).
    bool m_blends = false;
    bool m_failed = false;
};

} // namespace detail
} // namespace ui
