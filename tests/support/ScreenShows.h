#pragma once
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QScreen>

// Whether the screen at `at` shows every opaque pixel of a picture as it is (what a see-through
// window paints; its other pixels show what lies under it and are not looked at).
inline bool screenShowsOpaquePixels(const QImage& painted, QPoint at)
{
    const QImage seen = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), painted.width(), painted.height()).toImage()
        .convertToFormat(QImage::Format_RGB32);
    if (seen.size() != painted.size())
        return false;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb p = painted.pixel(x, y);
            if (qAlpha(p) == 255 && (seen.pixel(x, y) & 0xFFFFFF) != (p & 0xFFFFFF))
                return false;
        }
    return true;
}
