#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

#include <QColor>

namespace ui {

class HudCloseButton;

// What dragging a HUD window by its caption or body moves.
enum class DragMode { None, Window, Form };

// The dark, slightly translucent floating window of the program: a bold caption at the top left
// (can be hidden), a size grip at the bottom right (can be hidden), an optional round close
// button at the top right, and a soft shadow. Children are laid out inside its margins.
class HudWindow : public Object {
public:
    explicit HudWindow(Object* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    bool showSizeGrip() const { return m_showSizeGrip; }
    void setShowSizeGrip(bool on);
    bool showCloseButton() const;
    void setShowCloseButton(bool on);
    // The built-in close button (made hidden with the window); it closes the hosting form unless
    // told otherwise.
    HudCloseButton& closeButton() const { return *m_close; }
    QColor fill() const { return m_fill; }
    void setFill(const QColor& color);
    // Pressing on the window's own caption or body and dragging moves the window in its parent, or
    // the form hosting it; the size grip resizes the same thing.
    DragMode dragMode() const { return m_dragMode; }
    void setDragMode(DragMode mode) { m_dragMode = mode; }
    // Smallest size the size grip leaves.
    float minWidth() const { return m_minW; }
    float minHeight() const { return m_minH; }
    void setMinSize(float w, float h);

    QRectF captionRect() const;
    QRectF sizeGripRect() const;

protected:
    void paint(QPainter& painter) override;
    QRectF paintRect() const override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;
    void resized() override;

private:
    QPointF screenPoint(float x, float y) const;

    QString m_text;
    Font m_font;
    bool m_showCaption = true;
    bool m_showSizeGrip = true;
    QColor m_fill;
    DragMode m_dragMode = DragMode::None;
    float m_minW = 60;
    float m_minH = 40;
    HudCloseButton* m_close = nullptr;
    enum class Grab { None, Move, Size } m_grab = Grab::None;
    QPointF m_grabPoint;
    QRectF m_grabRect;
};

} // namespace ui
