#pragma once
#include <QByteArray>
#include <QImage>

namespace gfx {

// The bytes of a GIF file of the picture; empty when it cannot be made. A picture of at most 256
// colours keeps them exactly; a richer one is cut down to the 256 colours that serve it best
// (median cut), each pixel taking the nearest of them. Pixels mostly see-through become the
// file's one transparent colour.
QByteArray encodeGif(const QImage& image);

}
