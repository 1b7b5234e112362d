#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

namespace detail {
class TextEditor;
}

// A one-line text field: caret, selection by mouse and Shift, the editing keys (Home, End,
// Ctrl+arrows, Backspace, Delete, Ctrl+A/C/X/V, Shift+Insert), Korean and other composed text
// through the input method. OnChange fires when the user changes the text; OnExit (of every
// object) when the field loses the focus: by Tab or by a press on anything else in its window.
// Enter and Escape are left to the window.
class TextBox : public Object {
public:
    explicit TextBox(Object* parent = nullptr);
    ~TextBox() override;

    QString text() const;
    // Sets the text without firing OnChange; the caret goes to its end.
    void setText(const QString& text);
    bool readOnly() const;
    void setReadOnly(bool on);
    int maxLength() const;
    void setMaxLength(int length);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    // The grey text shown while the field is empty.
    QString textPrompt() const { return m_prompt; }
    void setTextPrompt(const QString& prompt);

    int selStart() const;
    int selLength() const;
    QString selText() const;
    void select(int start, int length);
    void selectAll();
    int caretPosition() const;
    void copyToClipboard() const;
    void cutToClipboard();
    void pasteFromClipboard();

    bool acceptsTextInput() const override;
    QRectF textCursorRect() const override;

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void dblClick() override;
    void focusEnter() override;
    void inputMethod(const QString& commit, const QString& preedit) override;
    QRectF textArea() const;
    // Runs after every change by the user; fires OnChange.
    virtual void userChanged();

    detail::TextEditor& editor() const { return *m_editor; }

private:
    void edited(const QString& before);
    std::unique_ptr<detail::TextEditor> m_editor;
    Font m_font;
    QString m_prompt;
};

} // namespace ui
