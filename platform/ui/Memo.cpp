/*
 * A multi-line text field. detail::TextEditor holds the text, caret and selection and applies
 * keys, while Memo lays the text out, maps between text positions and points, scrolls and paints.
 * relayout rebuilds the cached Layout on demand, only when text, width, wrap or font differ, and
 * every geometry method calls it first. Edits go through edited, which keeps the caret in sight
 * and fires OnChange only when the text changed. The editor calls back into lineStep to move the
 * caret up or down a line.
 */
#include "platform/ui/Memo.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/FieldFrame.h"
#include "platform/ui/detail/TextEditor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace ui {

namespace {
constexpr float inset = 5;
}

// The text laid out in lines, one QTextLayout a paragraph; made again when the text, the font or
// the width changes.
struct Memo::Layout {
    // For "ab\ncd", paragraphs start at 0 and 3, with the newline counted between them; top is the
    // paragraph's y in the whole text, before scrolling.
    struct Paragraph {
        int start; // position of its first character in the whole text
        float top;
        std::unique_ptr<QTextLayout> layout;
    };
    std::vector<Paragraph> paragraphs;
    QString text;
    float width = -1;
    bool wrap = true;
    QFont font;
    float height = 0;
    bool valid = false;
};

Memo::Memo(Object* parent)
    : Object(parent)
    , m_editor(std::make_unique<detail::TextEditor>())
    , m_layout(std::make_unique<Layout>())
{
    m_editor->multiLine = true;
    // The editor has no geometry of its own; for Up and Down it asks the layout for the position a
    // line above or below.
    m_editor->lineStep = [this](int position, int direction) { return lineStep(position, direction); };
    setSize(200, 100);
    setCanFocus(true);
    setCursor(Qt::IBeamCursor);
    setClipChildren(true);
}

Memo::~Memo() = default;

QString Memo::text() const { return m_editor->text(); }

void Memo::setText(const QString& text)
{
    // Carriage returns are dropped so that a CRLF break counts as one newline, keeping positions
    // in step with the layout's paragraphs.
    m_editor->setText(QString(text).remove(QLatin1Char('\r')));
    m_editor->moveTo(0, false);
    m_scroll = 0;
    repaint();
}

QStringList Memo::lines() const { return text().split(QLatin1Char('\n')); }
bool Memo::readOnly() const { return m_editor->readOnly; }
void Memo::setReadOnly(bool on) { m_editor->readOnly = on; }

void Memo::setWordWrap(bool on)
{
    m_wrap = on;
    repaint();
}

void Memo::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

int Memo::selStart() const { return m_editor->selStart(); }
int Memo::selLength() const { return m_editor->selLength(); }
QString Memo::selText() const { return m_editor->selectedText(); }
int Memo::caretPosition() const { return m_editor->caret(); }

void Memo::select(int start, int length)
{
    m_editor->select(start, length);
    // Scrolls so that the new caret is in sight.
    showCaret();
    repaint();
}

void Memo::selectAll() { select(0, int(text().size())); }
bool Memo::acceptsTextInput() const { return !m_editor->readOnly; }

QRectF Memo::textArea() const { return localRect().adjusted(inset, inset, -inset, -inset); }

void Memo::relayout() const
{
    Layout& l = *m_layout;
    const QString t = m_editor->text();
    const QFont f = m_font.toQFont();
    const float w = float(textArea().width());
    // Called from every geometry method; the cache makes repeated calls cheap until something it
    // depends on changes.
    if (l.valid && l.text == t && l.width == w && l.wrap == m_wrap && l.font == f)
        return;
    l.paragraphs.clear();
    l.text = t;
    l.width = w;
    l.wrap = m_wrap;
    l.font = f;
    const QFontMetricsF fm(f);
    float y = 0;
    int start = 0;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(para, f);
        QTextOption opt;
        opt.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout->setTextOption(opt);
        layout->beginLayout();
        float py = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Unwrapped lines get a width no paragraph reaches; a text area narrower than the
            // inset still gets 1 pixel.
            line.setLineWidth(m_wrap ? std::max(1.0f, w) : 1e6);
            line.setPosition(QPointF(0, py));
            // Lines step by the font's line spacing, so a paragraph's height is its line count
            // times that spacing.
            py += float(fm.lineSpacing());
        }
        layout->endLayout();
        l.paragraphs.push_back({ start, y, std::move(layout) });
        y += py;
        // The +1 is for the newline that split removed.
        start += int(para.size()) + 1;
    }
    l.height = y;
    l.valid = true;
}

float Memo::contentHeight() const
{
    relayout();
    return m_layout->height;
}

void Memo::setScrollTop(float y)
{
    const float most = std::max(0.0f, contentHeight() - float(textArea().height()));
    y = std::clamp(y, 0.0f, most);
    if (y == m_scroll)
        return;
    m_scroll = y;
    repaint();
}

QRectF Memo::caretRectInText(int position) const
{
    relayout();
    const QFontMetricsF fm(m_font.toQFont());
    // Searches from the end for the last paragraph starting at or before position. In "ab\ncd",
    // position 2 is the end of "ab" and position 3 is the start of "cd".
    for (auto it = m_layout->paragraphs.rbegin(); it != m_layout->paragraphs.rend(); ++it) {
        if (position < it->start)
            continue;
        const int inPara = position - it->start;
        const QTextLine line = it->layout->lineForTextPosition(inPara);
        if (!line.isValid())
            return QRectF(0, it->top, 1, fm.height());
        return QRectF(line.cursorToX(inPara), it->top + line.y(), 1, line.height());
    }
    return QRectF(0, 0, 1, fm.height());
}

QRectF Memo::textCursorRect() const
{
    return caretRectInText(m_editor->caret()).translated(textArea().topLeft() - QPointF(0, m_scroll));
}

int Memo::positionAt(QPointF point) const
{
    relayout();
    // Converts into text coordinates: relative to the text area, with the scroll added.
    const QPointF p = point - textArea().topLeft() + QPointF(0, m_scroll);
    const auto& paras = m_layout->paragraphs;
    for (size_t i = 0; i < paras.size(); ++i) {
        const auto& para = paras[i];
        const bool last = i + 1 == paras.size();
        for (int n = 0; n < para.layout->lineCount(); ++n) {
            const QTextLine line = para.layout->lineAt(n);
            const bool lastLine = last && n + 1 == para.layout->lineCount();
            // The first line whose bottom lies below the point takes it; the very last line takes
            // any point lower still.
            if (p.y() < para.top + line.y() + line.height() || lastLine) {
                int pos = line.xToCursor(p.x());
                // A wrapped line's end is the next line's start: stay on this line.
                if (n + 1 < para.layout->lineCount() && pos >= line.textStart() + line.textLength() && pos > line.textStart())
                    pos = line.textStart() + line.textLength() - 1;
                return para.start + pos;
            }
        }
    }
    return int(text().size());
}

int Memo::lineStep(int position, int direction) const
{
    // Aims one pixel above or below the caret's line at the same x; points beyond the text's ends
    // are caught before positionAt.
    const QRectF r = caretRectInText(position);
    const QPointF target(r.x(), direction < 0 ? r.top() - 1 : r.bottom() + 1);
    if (target.y() < 0)
        return 0;
    if (target.y() >= contentHeight())
        return int(text().size());
    // positionAt takes object coordinates, so the target is shifted back.
    return positionAt(target + textArea().topLeft() - QPointF(0, m_scroll));
}

void Memo::showCaret()
{
    const QRectF r = caretRectInText(m_editor->caret());
    const float h = float(textArea().height());
    // Scrolls the least that is needed: a caret above the view becomes the top line, and one below
    // it becomes the bottom line.
    if (r.top() < m_scroll)
        setScrollTop(float(r.top()));
    else if (r.bottom() > m_scroll + h)
        setScrollTop(float(r.bottom()) - h);
}

void Memo::resized()
{
    // Clamps the scroll again for the new height.
    setScrollTop(m_scroll);
    Object::resized();
}

void Memo::paint(QPainter& painter)
{
    detail::paintField(painter, *this);
    relayout();
    const QRectF area = textArea();
    painter.save();
    // Widened by a pixel on each side so that a 1-pixel caret at either edge of a line still
    // shows.
    painter.setClipRect(area.adjusted(-1, 0, 1, 0), Qt::IntersectClip);
    painter.setPen(hud::text);
    const int selA = selStart(), selB = selStart() + selLength();
    for (const auto& para : m_layout->paragraphs) {
        const QPointF origin = area.topLeft() + QPointF(0, para.top - m_scroll);
        QList<QTextLayout::FormatRange> ranges;
        const int paraLen = int(para.layout->text().size());
        // The selection is cut to each paragraph: selecting 1 to 4 in "ab\ncd" colours "b" in the
        // first and "c" in the second.
        const int a = std::clamp(selA - para.start, 0, paraLen), b = std::clamp(selB - para.start, 0, paraLen);
        if (b > a) {
            QTextLayout::FormatRange r;
            r.start = a;
            r.length = b - a;
            r.format.setBackground(hud::selection);
            r.format.setForeground(hud::text);
            ranges.push_back(r);
        }
        para.layout->draw(&painter, origin, ranges);
    }
    if (isFocused() && !readOnly())
        painter.fillRect(textCursorRect(), hud::text);
    painter.restore();
    const float content = m_layout->height;
    if (content > area.height()) {
        const float thumbH = std::max(12.0f, float(area.height() * area.height() / content));
        // The thumb moves over the track as the scroll goes from 0 to the content height less the
        // view.
        const float y = float(area.top() + (area.height() - thumbH) * m_scroll / (content - area.height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(hud::dimText);
        painter.drawRoundedRect(QRectF(width() - 5, y, 3, thumbH), 1.5, 1.5);
    }
}

void Memo::edited(const QString& before)
{
    showCaret();
    repaint();
    // Caret moves and selection changes leave the text as it was and fire nothing.
    if (text() != before)
        detail::dispatch(OnChange, this);
}

void Memo::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    // The base handler already consumed the key.
    if (key == 0 && keyChar.isNull())
        return;
    const QString before = text();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const QRectF r = caretRectInText(m_editor->caret());
        const float h = float(textArea().height());
        // The target uses the caret's centre from before the scroll moves, then turns into object
        // coordinates with the new scroll, so the caret keeps its place on screen unless the
        // scroll hit an end.
        const float y = float(r.center().y()) + (key == Qt::Key_PageUp ? -h : h);
        setScrollTop(m_scroll + (key == Qt::Key_PageUp ? -h : h));
        m_editor->moveTo(positionAt(QPointF(textArea().left() + r.x(), textArea().top() + y - m_scroll)), shift & ssShift);
    } else if (!m_editor->key(key, keyChar, shift)) {
        return;
    }
    key = 0;
    edited(before);
}

void Memo::inputMethod(const QString& commit, const QString& preedit)
{
    const QString before = text();
    m_editor->inputMethod(commit, preedit);
    edited(before);
}

void Memo::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button == MouseButton::Left)
        m_editor->moveTo(positionAt(QPointF(x, y)), shift & ssShift);
    repaint();
}

void Memo::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (!isMouseDown())
        return;
    m_editor->moveTo(positionAt(QPointF(x, y)), true);
    showCaret();
    repaint();
}

void Memo::mouseWheel(ShiftState shift, int delta, bool& handled)
{
    Object::mouseWheel(shift, delta, handled);
    if (handled || contentHeight() <= textArea().height())
        return;
    const QFontMetricsF fm(m_font.toQFont());
    // One 120-step notch scrolls three lines; a positive delta scrolls up.
    setScrollTop(m_scroll - float(delta) / 120 * 3 * float(fm.lineSpacing()));
    handled = true;
}

} // namespace ui
