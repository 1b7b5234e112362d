#pragma once
#include "platform/ui/Object.h"

#include <QImage>
#include <QTransform>

namespace ui {

// The dark rounded panel that groups controls.
class HudPanel : public Object {
public:
    explicit HudPanel(Object* parent = nullptr);

protected:
    void paint(QPainter& painter) override;

private:
    static void drawPanel(QPainter& painter, const QRectF& rect);

    // The panel as last drawn in device pixels, with the transform and rectangle it was drawn for.
    QImage m_drawn;
    QTransform m_drawnWith;
    QRectF m_drawnRect;
};

} // namespace ui
