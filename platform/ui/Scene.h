#pragma once
#include "platform/ui/Object.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <functional>
#include <memory>

class QGraphicsItem;
class QWidget;

namespace ui {

class Form;
class SceneView;

enum class MouseAction { Down, Move, Up, DblClick };

// A mouse event as the scene's event path sees it before any object does; in scene coordinates.
struct SceneMouseEvent {
    MouseAction action;
    MouseButton button;
    ShiftState shift;
    QPointF position;
};

// The surface of one form: a root object (the background) that always fills the window,
// and the mouse dispatch to the objects in it (hit test, capture on press, hover, hints, cursor).
class Scene {
public:
    explicit Scene(Form& form);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Form& form() const { return m_form; }
    Object& root() const { return *m_root; }
    float width() const;
    float height() const;

    // Per-pixel transparency: what nothing paints is see-through, the window takes its alpha from it.
    bool transparency() const { return m_transparency; }
    void setTransparency(bool on);
    // The colour under every object when transparency is off.
    QColor fill() const { return m_fill; }
    void setFill(const QColor& color);

    // Watchers on the scene's event path: each sees every mouse event before the objects do, the one
    // added last first; none can swallow an event. The returned id removes the watcher.
    int addMouseWatcher(std::function<void(const SceneMouseEvent&)> watcher);
    void removeMouseWatcher(int id);

    // The object that holds the mouse after a press, until the release.
    Object* captured() const;
    void releaseCapture();
    // The object the pointer is over.
    Object* hovered() const;

    // The object that gets the keys, or nullptr.
    Object* focused() const { return m_focus.get(); }
    void setFocused(Object* object);
    // Sends a key through the scene to the focused object (used by the window and by tests). Tab and
    // Shift+Tab move the focus; a key the focused object leaves goes up through its parents.
    void keyEvent(bool down, int key, QChar keyChar, ShiftState shift);
    // Moves the focus to the next (or previous) shown, enabled object that can take it, in tree order.
    void focusNext(bool forward = true);
    // Text from the input method for the focused object (used by the window and by tests).
    void inputMethodEvent(const QString& commit, const QString& preedit);

    // Sends a mouse event through the scene as if the window had received it (used by the window
    // itself and by tests).
    void mouseEvent(MouseAction action, MouseButton button, ShiftState shift, QPointF position);
    void wheelEvent(ShiftState shift, int delta, QPointF position);

    // The whole scene as it stands, at its size.
    QImage grab() const;
    // The part of the scene at `at` (window pixels) painted over what the picture holds, at the
    // picture's size.
    void grab(QImage& picture, QPoint at) const;

    // For the platform layer: the widget showing the scene.
    QWidget* nativeWidget() const;

private:
    friend class SceneView;
    friend class Form;
    friend class Object;
    void resize(int w, int h);
    QGraphicsItem* rootItem() const;
    void forget(Object* object);
    // A hidden object lets go of the mouse, the hover and the focus, with the usual events.
    void hidden(Object* object);
    void setHovered(Object* object);
    void updateCursor();
    void pressedOn(const Weak<Object>& target, MouseButton button);

    struct Watcher {
        int id;
        std::function<void(const SceneMouseEvent&)> fn;
    };

    Form& m_form;
    SceneView* m_view = nullptr;
    std::unique_ptr<Object> m_root;
    std::vector<Watcher> m_watchers;
    int m_nextWatcher = 1;
    Weak<Object> m_capture;
    Weak<Object> m_hover;
    Weak<Object> m_focus;
    MouseButton m_captureButton = MouseButton::Left;
    bool m_transparency = false;
    QColor m_fill { 0x30, 0x30, 0x34 };
};

} // namespace ui
