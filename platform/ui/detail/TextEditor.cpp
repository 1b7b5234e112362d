/*
 * Keeps a field's text with a caret and an anchor, both character indices into it; the selection
 * is the span between them, whichever comes first. Keys, clipboard calls and input-method commits
 * all end in insert, erase or moveTo. paintLine draws the text with the unfinished input-method
 * text spliced in at the caret. It also stores the horizontal scroll that positionAt reads, so
 * positionAt matches the last paint.
 */
#include "platform/ui/detail/TextEditor.h"
#include "platform/ui/HudStyle.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace ui::detail {

void TextEditor::setText(const QString& text)
{
    m_text = text;
    m_caret = m_anchor = int(m_text.size());
    // The unfinished input-method text belonged to the old text, so it goes too.
    m_preedit.clear();
}

void TextEditor::select(int start, int length)
{
    const int n = int(m_text.size());
    // Both ends are clamped on their own, so a negative length selects backwards: start 5 and
    // length -3 give anchor 5 and caret 2.
    m_anchor = std::clamp(start, 0, n);
    m_caret = std::clamp(start + length, 0, n);
}

void TextEditor::moveTo(int position, bool extend)
{
    m_caret = std::clamp(position, 0, int(m_text.size()));
    if (!extend)
        m_anchor = m_caret;
}

void TextEditor::erase(int from, int to)
{
    // Every caller passes from <= to inside the text; the caret lands where the removed span
    // began, with nothing selected.
    m_text.remove(from, to - from);
    m_caret = m_anchor = from;
}

void TextEditor::insert(const QString& text)
{
    if (readOnly)
        return;
    QString clean;
    // A field of one line takes the first line of a pasted text.
    const QString taken = multiLine ? text : text.section(QLatin1Char('\n'), 0, 0);
    for (QChar c : taken) {
        // Carriage returns are dropped in every field, so a pasted CRLF becomes one line break in
        // a memo.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            if (multiLine)
                clean += c;
            else if (c == QLatin1Char('\t'))
                clean += QLatin1Char(' ');
            continue;
        }
        // Surrogate halves are kept although isPrint rejects them, so characters outside the basic
        // plane arrive as their pair.
        if (!c.isPrint() && !c.isSurrogate())
            continue;
        if (accepts && !accepts(c))
            continue;
        clean += c;
    }
    // The selection goes first, so the limit counts the text without it: maxLength 10 with 8
    // characters, 3 of them selected, leaves room for 5.
    erase(selStart(), selStart() + selLength());
    if (maxLength > 0)
        clean.truncate(std::max(0, maxLength - int(m_text.size())));
    m_text.insert(m_caret, clean);
    m_caret = m_anchor = m_caret + int(clean.size());
}

int TextEditor::wordStep(int from, int direction) const
{
    const int n = int(m_text.size());
    int i = from;
    if (direction < 0) {
        // Backwards: past the spaces before the position, then to the start of the word before
        // them; in "ab cd" from 5 that is 3.
        while (i > 0 && m_text[i - 1].isSpace())
            --i;
        while (i > 0 && !m_text[i - 1].isSpace())
            --i;
    } else {
        // Forwards: to the end of the current word, then past the spaces after it; in "ab cd" from
        // 0 that is 3.
        while (i < n && !m_text[i].isSpace())
            ++i;
        while (i < n && m_text[i].isSpace())
            ++i;
    }
    return i;
}

void TextEditor::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TextEditor::cut()
{
    if (readOnly || !hasSelection())
        return;
    copy();
    erase(selStart(), selStart() + selLength());
}

void TextEditor::paste()
{
    if (!readOnly)
        insert(QGuiApplication::clipboard()->text());
}

bool TextEditor::key(int key, QChar keyChar, ShiftState shift)
{
    const bool ctrl = shift & ssCtrl;
    const bool extend = shift & ssShift;
    switch (key) {
    case Qt::Key_Left:
        // With a selection and no Shift, the arrow only collapses the selection to the edge it
        // points to.
        if (hasSelection() && !extend)
            moveTo(selStart(), false);
        else
            moveTo(ctrl ? wordStep(m_caret, -1) : m_caret - 1, extend);
        return true;
    case Qt::Key_Right:
        if (hasSelection() && !extend)
            moveTo(selStart() + selLength(), false);
        else
            moveTo(ctrl ? wordStep(m_caret, 1) : m_caret + 1, extend);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Returning false leaves the key to the caller.
        if (!multiLine || !lineStep)
            return false;
        moveTo(lineStep(m_caret, key == Qt::Key_Up ? -1 : 1), extend);
        return true;
    case Qt::Key_Home:
        // A failed search's -1 becomes 0, the text's start; Ctrl+Home goes to the text's start in
        // any field.
        if (multiLine && !ctrl)
            moveTo(int(m_text.lastIndexOf(QLatin1Char('\n'), m_caret - 1)) + 1, extend);
        else
            moveTo(0, extend);
        return true;
    case Qt::Key_End:
        if (multiLine && !ctrl) {
            const int nl = int(m_text.indexOf(QLatin1Char('\n'), m_caret));
            moveTo(nl < 0 ? int(m_text.size()) : nl, extend);
        } else {
            moveTo(int(m_text.size()), extend);
        }
        return true;
    case Qt::Key_Backspace:
        if (readOnly)
            return true;
        if (hasSelection())
            erase(selStart(), selStart() + selLength());
        else if (m_caret > 0)
            erase(ctrl ? wordStep(m_caret, -1) : m_caret - 1, m_caret);
        return true;
    case Qt::Key_Delete:
        if (readOnly)
            return true;
        if (extend) {
            cut();
        } else if (hasSelection()) {
            erase(selStart(), selStart() + selLength());
        } else if (m_caret < m_text.size()) {
            erase(m_caret, ctrl ? wordStep(m_caret, 1) : m_caret + 1);
        }
        return true;
    case Qt::Key_Insert:
        if (ctrl)
            copy();
        else if (extend)
            paste();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!multiLine)
            return false;
        insert(QStringLiteral("\n"));
        return true;
    default:
        break;
    }
    // Any other Ctrl combination is refused, never typed.
    if (ctrl) {
        switch (key) {
        case Qt::Key_A:
            selectAll();
            return true;
        case Qt::Key_C:
            copy();
            return true;
        case Qt::Key_X:
            cut();
            return true;
        case Qt::Key_V:
            paste();
            return true;
        default:
            return false;
        }
    }
    if (!keyChar.isNull() && keyChar.isPrint()) {
        insert(QString(keyChar));
        return true;
    }
    return false;
}

void TextEditor::inputMethod(const QString& commit, const QString& preedit)
{
    if (readOnly)
        return;
    // The commit is inserted before the new unfinished text replaces the old one; the unfinished
    // text never enters m_text.
    if (!commit.isEmpty())
        insert(commit);
    m_preedit = preedit;
}

void TextEditor::paintLine(QPainter& painter, const QRectF& area, const Font& font, bool focused)
{
    const QFont qf = font.toQFont();
    const QFontMetricsF fm(qf);
    const QString shown = m_text.left(m_caret) + m_preedit + m_text.mid(m_caret);
    // The caret is placed after the unfinished text, which is shown at the caret.
    const float caretX = float(fm.horizontalAdvance(shown.left(m_caret + int(m_preedit.size()))));
    // Scrolled only as far as needed to keep the caret in view; a field without the focus shows
    // its text from the start.
    if (!focused)
        m_scroll = 0;
    else if (caretX - m_scroll > area.width() - 2)
        m_scroll = caretX - float(area.width()) + 2;
    // Example for the check above: an area 100 wide and a caret at 150 give a scroll of 52, so the
    // caret sits 2 pixels inside the right edge. This check brings a caret left of the view back
    // to the left edge.
    if (focused && caretX - m_scroll < 0)
        m_scroll = caretX;
    // Where the text's end would leave a gap at the right, the scroll is pulled back so the end
    // sits 2 pixels inside, never below 0.
    if (focused && fm.horizontalAdvance(shown) - m_scroll < area.width() - 2)
        m_scroll = std::max(0.0f, float(fm.horizontalAdvance(shown) - area.width() + 2));
    const float textH = float(fm.height());
    const float top = float(area.top() + (area.height() - textH) / 2);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(qf);
    const float x0 = float(area.left()) - m_scroll;
    if (hasSelection()) {
        const float a = float(fm.horizontalAdvance(m_text.left(selStart())));
        const float b = float(fm.horizontalAdvance(m_text.left(selStart() + selLength())));
        painter.fillRect(QRectF(x0 + a, top, b - a, textH), hud::selection);
    }
    painter.setPen(hud::text);
    painter.drawText(QPointF(x0, top + fm.ascent()), shown);
    if (!m_preedit.isEmpty()) {
        const float a = float(fm.horizontalAdvance(m_text.left(m_caret)));
        // Underlines the unfinished text, from where it starts to the caret.
        painter.drawLine(QPointF(x0 + a, top + textH - 1), QPointF(x0 + caretX, top + textH - 1));
    }
    m_caretRect = QRectF(x0 + caretX, top, 1, textH);
    if (focused && !readOnly)
        painter.fillRect(m_caretRect, hud::text);
    painter.restore();
}

int TextEditor::positionAt(const QRectF& area, const Font& font, float x) const
{
    const QFontMetricsF fm(font.toQFont());
    // Uses the scroll from the last paintLine, so the answer holds only for the area and font
    // painted last.
    const float target = x - float(area.left()) + m_scroll;
    int best = 0;
    float bestDist = std::abs(target);
    // Measures every prefix and the nearest wins; a tie keeps the earlier position.
    for (int i = 1; i <= m_text.size(); ++i) {
        const float d = std::abs(float(fm.horizontalAdvance(m_text.left(i))) - target);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

} // namespace ui::detail
