/*
 * A painted label. Setters store a setting and repaint, and setText skips an unchanged string.
 * paint draws over the local rectangle, using the fill as a pen's brush and textFlags to turn both
 * alignments and the wrap choice into Qt flags.
 */
#include "platform/ui/Text.h"

#include <QPainter>

namespace ui {

// Leading maps to left or top and Trailing to right or bottom, whatever the text's direction. E.g.
// Center, Trailing and wrap give AlignHCenter|AlignBottom|TextWordWrap.
int textFlags(TextAlign horz, TextAlign vert, bool wordWrap)
{
    int flags = 0;
    switch (horz) {
    case TextAlign::Leading:
        flags |= Qt::AlignLeft;
        break;
    case TextAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case TextAlign::Trailing:
        flags |= Qt::AlignRight;
        break;
    }
    switch (vert) {
    case TextAlign::Leading:
        flags |= Qt::AlignTop;
        break;
    case TextAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case TextAlign::Trailing:
        flags |= Qt::AlignBottom;
        break;
    }
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

Text::Text(Object* parent)
    : Object(parent)
{
    // Laying a text out costs far more than copying it, and labels sit over pictures that repaint
    // often (the live thumbnail's zoom and size).
    setPaintCached(true);
}

void Text::setText(const QString& text)
{
    // An unchanged text skips the repaint, which with a cached paint would mean laying the text
    // out again.
    if (text == m_text)
        return;
    m_text = text;
    repaint();
}

void Text::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void Text::setFill(const Brush& fill)
{
    m_fill = fill;
    repaint();
}

void Text::setHorzTextAlign(TextAlign align)
{
    m_horz = align;
    repaint();
}

void Text::setVertTextAlign(TextAlign align)
{
    m_vert = align;
    repaint();
}

void Text::setWordWrap(bool on)
{
    m_wordWrap = on;
    repaint();
}

void Text::paint(QPainter& painter)
{
    // An empty text or an invisible fill leaves nothing to draw.
    if (m_text.isEmpty() || !m_fill.visible())
        return;
    painter.setFont(m_font.toQFont());
    // Text is drawn with the pen, so the fill becomes the pen's brush. The brush is built over the
    // whole rectangle, so a gradient spans the label rather than each glyph.
    painter.setPen(QPen(m_fill.toQBrush(localRect()), 1));
    painter.drawText(localRect(), textFlags(m_horz, m_vert, m_wordWrap), m_text);
}

} // namespace ui
