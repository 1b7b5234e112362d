#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

#include <QString>
#include <functional>

class QPainter;

namespace ui::detail {

// The editing state of a text field: the text, the caret and the selection (from anchor to caret),
// and the keys a desktop user expects of a field. The text box, number box, combo box and memo
// each hold one and paint it their way.
class TextEditor {
public:
    QString text() const { return m_text; }
    // Replaces the whole text; the caret goes to its end, nothing selected.
    void setText(const QString& text);
    int caret() const { return m_caret; }
    int selStart() const { return std::min(m_caret, m_anchor); }
    int selLength() const { return std::abs(m_caret - m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    QString selectedText() const { return m_text.mid(selStart(), selLength()); }
    void select(int start, int length);
    void selectAll() { select(0, int(m_text.size())); }
    void moveTo(int position, bool extend);

    bool readOnly = false;
    bool multiLine = false;
    int maxLength = 0; // 0: no limit
    // Which typed or pasted characters the field takes; all printable ones when unset.
    std::function<bool(QChar)> accepts;
    // For several lines: the position one line up (-1) or down (+1) from a position.
    std::function<int(int position, int direction)> lineStep;

    // Puts text in place of the selection, filtered as the field takes it.
    void insert(const QString& text);
    // An editing key: moves, deletes, types, copies or pastes. True when the field used the key.
    bool key(int key, QChar keyChar, ShiftState shift);
    void copy() const;
    void cut();
    void paste();

    // The text the input method is composing, shown at the caret until it commits.
    QString preedit() const { return m_preedit; }
    void inputMethod(const QString& commit, const QString& preedit);

    // One-line painting: the text left-aligned and vertically centred in area, scrolled so that the
    // caret shows; the selection and, when focused, the caret.
    void paintLine(QPainter& painter, const QRectF& area, const Font& font, bool focused);
    // The caret position nearest to x in an area painted by paintLine.
    int positionAt(const QRectF& area, const Font& font, float x) const;
    // The caret's rectangle as paintLine last placed it.
    QRectF caretRect() const { return m_caretRect; }

private:
    void erase(int from, int to);
    int wordStep(int from, int direction) const;

    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
    QString m_preedit;
    float m_scroll = 0;
    QRectF m_caretRect;
};

} // namespace ui::detail
