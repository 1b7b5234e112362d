/*
 * Draws a captioned group frame whose rounded outline runs through the middle of the caption line,
 * with a clip that cuts a hole in the outline where the caption sits. The setters store their
 * value and repaint, and paint reads the font and text afresh on each call.
 */
#include "platform/ui/GroupBox.h"
#include "platform/ui/HudStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

GroupBox::GroupBox(Object* parent)
    : Object(parent)
{
    setSize(200, 100);
    setMargins({ 8, 20, 8, 8 });
}

void GroupBox::setText(const QString& text)
{
    m_text = text;
    repaint();
}

void GroupBox::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void GroupBox::paint(QPainter& painter)
{
    const QFont f = m_font.toQFont();
    const QFontMetricsF fm(f);
    // Half the font's line height, so the frame's top edge runs through the caption's middle: a 16
    // px line puts it at 8.
    const float lineY = float(fm.height() / 2);
    // The half-pixel inset centres the 1 px pen on pixel rows so the outline stays sharp.
    const QRectF frame = QRectF(0, lineY, width(), height() - lineY).adjusted(0.5, 0.5, -0.5, -0.5);
    // The frame's top edge leaves a gap for the caption.
    const float textW = m_text.isEmpty() ? 0 : float(fm.horizontalAdvance(m_text)) + 8;
    painter.save();
    QPainterPath clip;
    // The gap runs from x = 8 for the text's advance plus 8, and the text starts at 12, so the
    // outline stops 4 px before and after the caption.
    clip.addRect(localRect().adjusted(-1, -1, 1, 1));
    QPainterPath gap;
    gap.addRect(QRectF(8, 0, textW, fm.height()));
    painter.setClipPath(clip.subtracted(gap), Qt::IntersectClip);
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, hud::panelRadius, hud::panelRadius);
    // Restoring drops the clip before the caption is drawn, so the caption is not cut by the gap.
    painter.restore();
    if (m_text.isEmpty())
        return;
    painter.setFont(f);
    painter.setPen(hud::text);
    painter.drawText(QRectF(12, 0, width() - 16, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace ui
