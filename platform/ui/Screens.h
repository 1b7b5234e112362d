#pragma once
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

namespace ui {

// The size of every monitor, in pixels; empty when there is no display.
QList<QSize> monitorSizes();

// What the primary screen shows now, at its size in pixels; a null image when it cannot be read.
QImage grabDesktop();

// The font families the desktop offers, as the system names them.
QStringList fontFamilies();

}
