/*
 * Thin wrappers over Qt's screen and font queries for the platform layer.
 */
#include "platform/ui/Screens.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace ui {

QList<QSize> monitorSizes()
{
    QList<QSize> sizes;
    // Logical size times the device pixel ratio gives physical pixels: 1280x720 at ratio 1.5 gives
    // 1920x1080.
    for (const QScreen* screen : QGuiApplication::screens())
        sizes.append(screen->size() * screen->devicePixelRatio());
    return sizes;
}

QImage grabDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0).toImage();
}

QStringList fontFamilies()
{
    return QFontDatabase::families();
}

}
