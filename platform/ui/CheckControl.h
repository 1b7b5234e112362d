#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

// Shared behaviour of the check box and the radio button: a mark and a caption beside it, a state
// that a click or the space bar changes, and OnChange on every change of the state, by the user or
// by the code.
class CheckControl : public Object {
public:
    explicit CheckControl(Object* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    bool isChecked() const { return m_checked; }
    void setIsChecked(bool on);

    std::function<void(Object* Sender)> OnChange;

protected:
    // What a click or the space bar does to the state.
    virtual void toggle() = 0;
    // Runs on every change of the state, before OnChange.
    virtual void checkedChanged() { }
    void click() override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    void paint(QPainter& painter) override;
    // The mark, in a square of markSize at the left, vertically centred.
    virtual void paintMark(QPainter& painter, const QRectF& box) = 0;
    static constexpr float markSize = 14;

private:
    QString m_text;
    Font m_font;
    bool m_checked = false;
};

} // namespace ui
