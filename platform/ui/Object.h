#pragma once
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QChar>
#include <QString>
#include <QTransform>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace ui {

class Scene;
class ObjectItem;

// Spacing on the four sides of an object. Margins are the inner spacing its aligned children keep
// from its edges; Padding is the outer spacing it keeps inside the area its parent aligns it in.
struct Bounds {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    static Bounds all(float v) { return { v, v, v, v }; }
    bool operator==(const Bounds&) const = default;
};

enum class Align {
    None,
    Top, Bottom, Left, Right,           // along an edge of the free area, which shrinks by it
    MostTop, MostBottom, MostLeft, MostRight, // the same, taken before any plain edge alignment
    Client,                             // fills what the edges left
    Contents,                           // fills the whole parent, margins ignored
    Center, VertCenter, HorzCenter,     // centred, keeping the size (or taking the area's width/height)
    TopLeft, TopRight, BottomLeft, BottomRight, // in a corner of the free area, keeping the size
    Fit, FitLeft, FitRight,             // scaled proportionally into the free area
};

// Which parent edges an unaligned object keeps its distance to when the parent is resized.
enum Anchor : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

enum class MouseButton { Left, Right, Middle };

using ShiftState = uint32_t;
constexpr ShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

// What kind of control an object is, for code that treats controls by kind (the object dragger).
enum class Role { Object, Button, CheckBox, RadioButton, TrackBar, Thumb, ScrollBar };

// A scene object: a rectangle of Width x Height at Position in its parent, turned by RotateAngle
// (degrees) about RotateCenter (relative to its size) and scaled by Scale. A parent owns its children.
class Object {
    // What a walk over many objects reads (a pan moving thousands of strokes) comes first, beside
    // the table of virtual functions: a cache line or three of each object instead of five.
    ObjectItem* m_item = nullptr;
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    // How many children may take hits: a hit test stops looking once it has passed them all, so
    // thousands of children that take none cost nothing.
    std::size_t m_hitChildren = 0;

    QPointF m_position;
    float m_width = 50;
    float m_height = 50;
    float m_rotateAngle = 0;
    QPointF m_rotateCenter { 0.5, 0.5 };
    QPointF m_scale { 1, 1 };
    float m_opacity = 1;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_hitTest = true;
    bool m_clipChildren = false;
    bool m_autoCapture = true;
    bool m_mouseOver = false;
    bool m_pressed = false;
    bool m_realigning = false;
    bool m_shownByParent = false;
    mutable bool m_itemBehind = false; // the item is not yet where m_position says
    void* m_parentNote = nullptr;

public:
    explicit Object(Object* parent = nullptr);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Object* parent() const { return m_parent; }
    // Moves the object (and ownership of it) to another parent; nullptr takes it out of any scene.
    void setParent(Object* parent);
    const std::vector<Object*>& children() const { return m_children; }
    // What the parent keeps of this child for itself, found without a lookup among thousands of
    // children; null until the parent sets it, and again once the child has left.
    void* parentNote() const { return m_parentNote; }
    void setParentNote(void* note) { m_parentNote = note; }
    // Asks the processor for what a walk over many objects reads of this one (the members at the
    // top), some objects ahead of the walk reaching it.
    void prefetch() const
    {
        const char* at = reinterpret_cast<const char*>(this);
        for (; at <= reinterpret_cast<const char*>(&m_parentNote); at += 64)
            __builtin_prefetch(at);
    }
    Scene* scene() const;

    QPointF position() const { return m_position; }
    void setPosition(QPointF position);
    void setPosition(float x, float y) { setPosition(QPointF(x, y)); }
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setWidth(float w) { setSize(w, m_height); }
    void setHeight(float h) { setSize(m_width, h); }
    void setSize(float w, float h);
    void setBounds(float x, float y, float w, float h);
    QRectF localRect() const { return QRectF(0, 0, m_width, m_height); }

    float rotateAngle() const { return m_rotateAngle; }
    void setRotateAngle(float degrees);
    QPointF rotateCenter() const { return m_rotateCenter; }
    void setRotateCenter(QPointF relative);
    QPointF scale() const { return m_scale; }
    void setScale(QPointF scale);
    void setScale(float s) { setScale(QPointF(s, s)); }

    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    // Opacity times that of every parent.
    float absoluteOpacity() const;
    bool visible() const { return m_visible; }
    void setVisible(bool on);
    // Visible and every parent visible.
    bool isShown() const;
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool absoluteEnabled() const;
    bool hitTest() const { return m_hitTest; }
    void setHitTest(bool on);
    bool clipChildren() const { return m_clipChildren; }
    void setClipChildren(bool on);
    // Whether the object takes the mouse on a press so that moves and the release reach it
    // wherever the pointer goes.
    bool autoCapture() const { return m_autoCapture; }
    void setAutoCapture(bool on) { m_autoCapture = on; }

    Align align() const { return m_align; }
    void setAlign(Align align);
    uint8_t anchors() const { return m_anchors; }
    void setAnchors(uint8_t anchors) { m_anchors = anchors; }
    Bounds margins() const { return m_margins; }
    void setMargins(Bounds margins);
    Bounds padding() const { return m_padding; }
    void setPadding(Bounds padding);
    // Lays the aligned children out in the object; runs by itself on every change that needs it.
    virtual void realign();

    intptr_t tag() const { return m_tag; }
    void setTag(intptr_t tag) { m_tag = tag; }
    float tagFloat() const { return m_tagFloat; }
    void setTagFloat(float v) { m_tagFloat = v; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString hint() const { return m_hint; }
    void setHint(const QString& hint) { m_hint = hint; }
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on) { m_showHint = on; }
    Qt::CursorShape cursor() const { return m_cursor; }
    void setCursor(Qt::CursorShape cursor);

    void bringToFront();
    void sendToBack();
    int index() const;

    // Mapping between the object's own coordinates and the scene's (the hosting window's client area).
    QPointF localToAbsolute(QPointF p) const;
    QPointF absoluteToLocal(QPointF p) const;
    QPointF localToAbsoluteVector(QPointF v) const;
    QPointF absoluteToLocalVector(QPointF v) const;
    // The axis-aligned box around the object's turned and scaled rectangle, in scene coordinates.
    QRectF absoluteRect() const;
    // The object's own coordinates to its parent's: scale, turn and position.
    QTransform transformToParent() const;
    // The rectangle in the parent's coordinates (axis-aligned box around the turned object).
    QRectF parentRect() const;
    // The object and its children painted alone, scaled into a picture of width x height: a
    // thumbnail costs its own pixels, not the object's.
    QImage makeScreenshot(int width, int height) const;

    // The topmost shown object under a scene point among this object and its descendants that
    // takes hits, or nullptr.
    Object* objectAtPoint(QPointF scenePoint);
    bool isMouseOver() const { return m_mouseOver; }
    // The left button went down on the object and has not come up yet.
    bool isMouseDown() const { return m_pressed; }
    // Whether the object looks different while the button is held on it, so that the scene
    // repaints it when a press starts and ends. An object that only follows the pointer (a drawing
    // surface) says no and is spared a repaint of its whole area at every press.
    virtual bool showsPress() const { return true; }

    // The object and its children painted alone into a picture of its own size (unturned, unscaled),
    // 32-bit premultiplied ARGB: a gfx::Bitmap takes it as it is.
    QImage makeScreenshot() const;
    // Asks for a repaint of the object.
    void repaint();
    // Asks for a repaint of a part of the object (its own coordinates).
    void repaint(const QRectF& area);
    // Asks for a repaint of the screen pixels the object covers and no more, with whatever lies
    // over them, for an object whose paint stays within its area (a live picture repainted at
    // every frame): the margin the view adds around a change for edges drawn outside it, which
    // the window's background would fill again each time, is left out.
    void repaintCovered();
    // Leaves the object out of the view's walk while its parent shows it in its own paint (see
    // paintsChild): the view neither visits, paints nor tracks it, however many there are. Nothing
    // else changes: it keeps its place, stays visible, in screenshots, hit tests and to its parent.
    void setShownByParent(bool on);
    bool shownByParent() const { return m_shownByParent; }
    // Keeps the object's own paint as screen pixels and copies them, until it asks for a repaint or
    // its scale or part-pixel place on screen changes: for small things whose paint costs more than
    // a copy (text, scaled pictures) near something repainted often. Whatever changes what it
    // shows must then ask for a repaint.
    void setPaintCached(bool on);

    // Keyboard focus: a press on an object that can take it gives it the focus; key events go to it.
    bool canFocus() const { return m_canFocus; }
    void setCanFocus(bool on) { m_canFocus = on; }
    bool isFocused() const;
    void setFocus();

    virtual Role role() const { return Role::Object; }
    // Whether the object takes typed text through the input method, and where its caret is (own
    // coordinates), so that the input method's window sits by it.
    virtual bool acceptsTextInput() const { return false; }
    virtual QRectF textCursorRect() const { return {}; }

    // Events as the system binds them. X and Y are in the object's own coordinates.
    std::function<void(Object* Sender)> OnClick;
    std::function<void(Object* Sender)> OnDblClick;
    std::function<void(Object* Sender, MouseButton Button, ShiftState Shift, float X, float Y)> OnMouseDown;
    std::function<void(Object* Sender, ShiftState Shift, float X, float Y)> OnMouseMove;
    std::function<void(Object* Sender, MouseButton Button, ShiftState Shift, float X, float Y)> OnMouseUp;
    std::function<void(Object* Sender, ShiftState Shift, int WheelDelta, bool& Handled)> OnMouseWheel;
    std::function<void(Object* Sender)> OnMouseEnter;
    std::function<void(Object* Sender)> OnMouseLeave;
    std::function<void(Object* Sender)> OnResize;
    // Key is a Qt key code, KeyChar the typed character (or none); a handler may clear either.
    std::function<void(Object* Sender, int& Key, QChar& KeyChar, ShiftState Shift)> OnKeyDown;
    std::function<void(Object* Sender, int& Key, QChar& KeyChar, ShiftState Shift)> OnKeyUp;
    std::function<void(Object* Sender)> OnEnter;
    std::function<void(Object* Sender)> OnExit;

    // Tells whether the object is still alive; handed out to code that may outlive it.
    std::weak_ptr<void> lifeToken() const { return m_life; }

protected:
    // Paints the object in its own coordinates (0, 0, width, height). Children paint themselves.
    virtual void paint(QPainter& painter);
    // The part of the object's rectangle that its paint covers with opaque pixels, nothing by
    // default; an opaque view leaves its background out under it.
    virtual QRectF opaqueRect() const;
    // Hooks for controls; each base version fires the matching event.
    virtual void mouseDown(MouseButton button, ShiftState shift, float x, float y);
    virtual void mouseMove(ShiftState shift, float x, float y);
    virtual void mouseUp(MouseButton button, ShiftState shift, float x, float y);
    virtual void click();
    virtual void dblClick();
    virtual void mouseWheel(ShiftState shift, int delta, bool& handled);
    virtual void mouseEnter();
    virtual void mouseLeave();
    virtual void resized();
    virtual void keyDown(int& key, QChar& keyChar, ShiftState shift);
    virtual void keyUp(int& key, QChar& keyChar, ShiftState shift);
    virtual void focusEnter();
    virtual void focusExit();
    // A key that the focused object below this one left unhandled (Escape, Enter); true when used.
    virtual bool containerKey(int key, ShiftState shift);
    // The focused object of a window takes what is being typed into it as its value, because the
    // user pressed somewhere else in the program; it keeps the focus.
    virtual void commitInput();
    // Text from the input method (composed Korean syllables and the like): the text composed so
    // far (preedit) and the text it settled on (commit).
    virtual void inputMethod(const QString& commit, const QString& preedit);
    // Extra room around the rectangle that painting may use (a shadow, a glow).
    virtual QRectF paintRect() const { return localRect(); }
    // True when this object's own paint already showed the child in the pass now painting, so
    // that neither the screen nor a screenshot paints it again. Meant for children without
    // children of their own: the screen would still paint those.
    virtual bool paintsChild(const Object& child) const;
    // Told when a child's place, size, turn, scale, opacity or visibility changed, when it asked
    // for a repaint, and when a child came, went or changed its place among the others
    // (AStacking; a child that went has no parent any more, and may be no more than an Object).
    virtual void childChanged(Object& child, bool AStacking);
    void updatePaintRect();

private:
    friend class ObjectItem;
    friend class Scene;
    void attach(Object* parent);
    void detach();
    void applyTransform();
    // Scale and turn about the rotation centre, without the position.
    QTransform localTransform() const;
    // Brings a moved item to the object's position (see setPosition).
    void placeItem() const;
    void repaintTree();
    void restack();
    void parentResized(float dw, float dh);
    void alignChild(Object& child, QRectF& area, const QRectF& full);
    void paintTree(QPainter& painter) const;
    void changed(bool stacking = false)
    {
        if (m_parent)
            m_parent->childChanged(*this, stacking);
    }
    Object* hitAt(QPointF local);
    // Takes hits itself or holds children that might.
    bool mayTakeHits() const { return m_hitTest || !m_children.empty(); }

    Scene* m_hostScene = nullptr; // set on a scene's root only
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    Align m_align = Align::None;
    uint8_t m_anchors = akLeft | akTop;
    Bounds m_margins;
    Bounds m_padding;
    intptr_t m_tag = 0;
    float m_tagFloat = 0;
    QString m_name;
    QString m_hint;
    bool m_showHint = false;
    bool m_canFocus = false;
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
};

// A pointer to an object that turns null when the object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object)
        : m_object(object)
        , m_life(object ? object->lifeToken() : std::weak_ptr<void>())
    {
    }
    T* get() const { return m_life.expired() ? nullptr : m_object; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_object = nullptr;
    std::weak_ptr<void> m_life;
};

} // namespace ui
