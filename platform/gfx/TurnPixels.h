#pragma once
#include <QImage>
#include <cstdint>

namespace gfx {

// Fills the top-left AWidth × AHeight of ATurned (32 bits a pixel): pixel (u, v) is the 32-bit
// pixel at AOrigin + u * AStepU + v * AStepV, byte steps of one pixel (±4) or one source row,
// either way round. A picture turned by a right angle is one such walk over its source.
void TurnPixels(const uint8_t* AOrigin, qsizetype AStepU, qsizetype AStepV, int AWidth, int AHeight, QImage& ATurned);

}
