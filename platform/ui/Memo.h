#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

namespace detail {
class TextEditor;
}

// A text field of several lines: word wrap (or none), selection by mouse and Shift, the editing keys
// of the text box plus Up/Down between lines and Enter for a new line, a scroll by the wheel that
// follows the caret. OnChange fires when the user changes the text.
class Memo : public Object {
public:
    explicit Memo(Object* parent = nullptr);
    ~Memo() override;

    QString text() const;
    void setText(const QString& text);
    QStringList lines() const;
    bool readOnly() const;
    void setReadOnly(bool on);
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool on);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);

    int selStart() const;
    int selLength() const;
    QString selText() const;
    void select(int start, int length);
    void selectAll();
    int caretPosition() const;

    // The first pixel row shown, and the height of all the text.
    float scrollTop() const { return m_scroll; }
    void setScrollTop(float y);
    float contentHeight() const;
    // The text position nearest to a point of the memo's own coordinates.
    int positionAt(QPointF point) const;

    bool acceptsTextInput() const override;
    QRectF textCursorRect() const override;

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    void resized() override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseWheel(ShiftState shift, int delta, bool& handled) override;
    void inputMethod(const QString& commit, const QString& preedit) override;

private:
    struct Layout;
    void relayout() const;
    QRectF textArea() const;
    QRectF caretRectInText(int position) const;
    void showCaret();
    void edited(const QString& before);
    int lineStep(int position, int direction) const;

    std::unique_ptr<detail::TextEditor> m_editor;
    std::unique_ptr<Layout> m_layout;
    Font m_font;
    bool m_wrap = true;
    float m_scroll = 0;
};

} // namespace ui
