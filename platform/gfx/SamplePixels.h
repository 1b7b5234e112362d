#pragma once
#include <QImage>

namespace gfx {

// A small picture of AWidth × AHeight taken from ASource by nearest pixel, each output pixel the
// source pixel under its centre: a thumbnail of a live frame every frame, without the set-up of a
// painter or a worker thread that a scaled copy costs. Pictures of other than 32 bits a pixel go
// through QImage::scaled. An empty size or source gives a null picture.
QImage SamplePixels(const QImage& ASource, int AWidth, int AHeight);

}
