#pragma once
#include "platform/ui/Object.h"

#include <QColor>

namespace ui {

// A swatch showing a colour over a checkerboard, so that its transparency shows.
class ColorBox : public Object {
public:
    explicit ColorBox(Object* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The checkerboard and the colour over it, for every control that shows a colour.
    static void paintSwatch(QPainter& painter, const QRectF& rect, const QColor& color, float radius);

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;

private:
    QColor m_color = Qt::white;
};

} // namespace ui
