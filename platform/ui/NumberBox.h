#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

namespace detail {
class TextEditor;
}
class ArrowButton;

enum class NumberType { Integer, Float };

// A number between Min and Max in a field with two 11 x 11 arrow buttons at its right.
// Steps: the arrows, the Up/Down keys and the wheel go by HorzIncrement, Page Up/Page Down by
// VertIncrement; dragging on the field changes the value by HorzIncrement every 4 pixels sideways
// and by VertIncrement every 4 pixels up or down. With Editable on, typing replaces the number;
// Enter, leaving the field or a press anywhere else in the program takes it (clamped to the
// range), Escape brings the old one back.
// OnChange fires on every change of the value, by the user or by the code.
class NumberBox : public Object {
public:
    explicit NumberBox(Object* parent = nullptr);
    ~NumberBox() override;

    double value() const { return m_value; }
    void setValue(double value);
    double min() const { return m_min; }
    void setMin(double min);
    double max() const { return m_max; }
    void setMax(double max);
    NumberType valueType() const { return m_type; }
    void setValueType(NumberType type);
    // Digits after the decimal point for Float values.
    int decimalDigits() const { return m_digits; }
    void setDecimalDigits(int digits);
    double horzIncrement() const { return m_horz; }
    void setHorzIncrement(double step) { m_horz = step; }
    double vertIncrement() const { return m_vert; }
    void setVertIncrement(double step) { m_vert = step; }
    bool editable() const { return m_editable; }
    void setEditable(bool on);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    // The text the field shows: the value, or what the user is typing.
    QString text() const;
    // The value as the field writes it.
    QString valueText() const;
    bool acceptsTextInput() const override { return m_editable; }
    QRectF textCursorRect() const override;
    ArrowButton& upButton() const { return *m_up; }
    ArrowButton& downButton() const { return *m_down; }

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    void resized() override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseWheel(ShiftState shift, int delta, bool& handled) override;
    void focusEnter() override;
    void focusExit() override;
    void commitInput() override;
    void inputMethod(const QString& commit, const QString& preedit) override;

private:
    double clamp(double v) const;
    void step(double by);
    void commit();
    void revert();
    QRectF fieldRect() const;

    double m_value = 0;
    double m_min = 0;
    double m_max = 100;
    NumberType m_type = NumberType::Integer;
    int m_digits = 2;
    double m_horz = 1;
    double m_vert = 5;
    bool m_editable = true;
    bool m_editing = false;
    Font m_font;
    std::unique_ptr<detail::TextEditor> m_editor;
    ArrowButton* m_up = nullptr;
    ArrowButton* m_down = nullptr;
    QPointF m_pressPoint;
    double m_pressValue = 0;
    bool m_dragging = false;
};

} // namespace ui
