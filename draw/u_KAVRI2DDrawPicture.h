#pragma once
// Pictures the canvas makes of itself: the background picture and the board drawn whole.
#include "draw/u_KAVRI2DDrawDefine.h"

#include "platform/gfx/Bitmap.h"

#include <QRectF>
#include <QSize>

#include <vector>

// Where a picture of APictureWidth x APictureHeight lands in a box of ABoxWidth x ABoxHeight:
// one larger than the box in either direction is scaled down by the larger ratio (sizes rounded),
// a smaller one keeps its size; centred either way.
QRectF KAVRIFitCentered(float APictureWidth, float APictureHeight, float ABoxWidth, float ABoxHeight);

// The background picture of a canvas ACanvasWidth x ACanvasHeight: whole pixels filled with
// ABackColor, APicture fitted and centred in it. Empty when the canvas has no pixels.
// AOpaque tells that the picture has no transparent pixel (it came from a format without alpha).
gfx::Bitmap KAVRIBackgroundPicture(const gfx::Bitmap& APicture, float ACanvasWidth, float ACanvasHeight,
    gfx::Color ABackColor, bool AOpaque = false);

// The whole-pixel box that holds every rectangle, each edge rounded; Left > Right when there
// are none.
struct TKAVRIPixelBox {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
};
TKAVRIPixelBox KAVRIUnionPixels(const std::vector<TvgRect>& ARects);

// The box of the board's picture: the canvas (0, 0, width, height) in whole pixels, grown to hold
// ALayers. Whatever lies on the canvas keeps its place in the picture, as the teacher saw it.
TKAVRIPixelBox KAVRIBoardPictureBox(const TKAVRIPixelBox& ALayers, float ACanvasWidth, float ACanvasHeight);

// The size of a picture of the box, each side held to what one picture can have.
QSize KAVRIBoardPictureSize(const TKAVRIPixelBox& ABox);
