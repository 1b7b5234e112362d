/*
 * A colour field whose pop-up holds a colour square, a hue strip and an alpha strip bound to that
 * square, plus a preview box that the square feeds. The stored colour m_color and the pop-up's
 * controls are kept in step both ways: setColor pushes a colour into the square and the strips,
 * and the square's OnChange sends a picked colour back through setColor. The m_syncing flag keeps
 * each direction from setting off the other, and OnChange fires only when the stored RGBA value
 * actually changes.
 */
#include "platform/ui/ComboColorBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorQuad.h"
#include "platform/ui/ColorTrack.h"
#include "platform/ui/HudPanel.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/Popup.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/FieldFrame.h"

#include <QPainter>
#include <QPolygonF>

namespace ui {

ComboColorBox::ComboColorBox(Object* parent)
    : Object(parent)
{
    setSize(130, 22);
    setCanFocus(true);
    m_popup = new Popup(this);
    m_popup->setPlacementTarget(this);
    // Pop-up layout: square at x 8 to 118, hue strip at 126 to 140, alpha strip at 148 to 162, and
    // a preview row below them from y = 124.
    m_popup->setSize(180, 150);
    auto* panel = new HudPanel(m_popup);
    panel->setAlign(Align::Contents);
    m_quad = new ColorQuad(panel);
    m_quad->setBounds(8, 8, 110, 110);
    m_hue = new HueTrack(panel);
    m_hue->setBounds(126, 8, 14, 110);
    m_alpha = new AlphaTrack(panel);
    m_alpha->setBounds(148, 8, 14, 110);
    m_preview = new ColorBox(panel);
    m_preview->setBounds(8, 124, 154, 18);
    m_hue->setColorQuad(m_quad);
    m_alpha->setColorQuad(m_quad);
    m_quad->setColorBox(m_preview);
    m_quad->OnChange = [this](Object*) {
        // The alpha strip paints the square's colour, so it repaints on each change of the square,
        // even during a sync.
        m_alpha->repaint();
        if (m_syncing)
            return;
        QColor c = m_quad->color();
        // With alpha hidden, a picked colour is stored opaque.
        if (!m_showAlpha)
            c.setAlpha(255);
        // The flag is set back to its previous value rather than cleared, so a sync already in
        // progress is not ended early.
        const bool was = m_syncing;
        m_syncing = true; // the square already shows it
        setColor(c);
        m_syncing = was;
    };
}

ComboColorBox::~ComboColorBox() = default;

void ComboColorBox::setColor(const QColor& color)
{
    QColor c = color.toRgb();
    if (!m_showAlpha)
        c.setAlpha(255);
    // When the change came from the square itself, the square and the strips are left as they are.
    if (!m_syncing) {
        m_syncing = true;
        m_quad->setColor(c);
        m_hue->setValue(m_quad->hue());
        m_alpha->setValue(m_quad->alpha());
        m_syncing = false;
    }
    // Packed RGBA values are compared, so the same colour given in another colour spec, or set
    // twice, fires nothing.
    if (c.rgba() == m_color.rgba())
        return;
    m_color = c;
    repaint();
    detail::dispatch(OnChange, this);
}

QString ComboColorBox::colorText() const
{
    // Example: opaque red gives "#FFFF0000": alpha, red, green and blue as eight zero-padded hex
    // digits.
    return QStringLiteral("#%1").arg(m_color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

void ComboColorBox::setShowAlpha(bool on)
{
    m_showAlpha = on;
    m_alpha->setVisible(on);
    // Without the alpha strip, the hue strip moves right to x = 140.
    m_hue->setPosition(on ? 126 : 140, 8);
    // Setting the colour again makes a hidden alpha strip force the stored colour opaque.
    setColor(m_color);
}

void ComboColorBox::dropDown()
{
    if (m_popup->isOpen())
        m_popup->closePopup();
    else
        m_popup->popup();
}

void ComboColorBox::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button == MouseButton::Left)
        dropDown();
}

void ComboColorBox::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || (key == Qt::Key_Down && (shift & ssAlt))) {
        key = 0;
        dropDown();
    }
}

void ComboColorBox::paint(QPainter& painter)
{
    detail::paintField(painter, *this);
    // The swatch is at most 28 pixels wide, and a third of the field's width on narrower boxes.
    const QRectF swatch(4, 4, std::min(28.0f, width() / 3), height() - 8);
    ColorBox::paintSwatch(painter, swatch, m_color, 2);
    painter.setPen(hud::text);
    painter.setFont(Font().toQFont());
    painter.drawText(QRectF(swatch.right() + 6, 0, width() - swatch.right() - 22, height()), Qt::AlignLeft | Qt::AlignVCenter,
        m_showAlpha ? colorText() : colorText().remove(1, 2));
    const QPointF c(width() - 9, height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hud::text);
    painter.drawPolygon(QPolygonF() << c + QPointF(-3.5, -2) << c + QPointF(3.5, -2) << c + QPointF(0, 2.5));
}

} // namespace ui
