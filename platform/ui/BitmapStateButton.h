#pragma once
#include "platform/ui/Button.h"

#include <QImage>

namespace ui {

// A button drawn from three pictures: normal, hot (pointer over it) and down.
class BitmapStateButton : public Button {
public:
    explicit BitmapStateButton(Object* parent = nullptr);

    const QImage& bitmap() const { return m_normal; }
    void setBitmap(const QImage& image);
    const QImage& bitmapHot() const { return m_hot; }
    void setBitmapHot(const QImage& image);
    const QImage& bitmapDown() const { return m_down; }
    void setBitmapDown(const QImage& image);
    // The picture of the current state; a missing hot or down picture falls back to the normal one.
    const QImage& currentBitmap() const;

protected:
    void paint(QPainter& painter) override;

private:
    QImage m_normal;
    QImage m_hot;
    QImage m_down;
};

} // namespace ui
