#ifndef OCRASSIST_H
#define OCRASSIST_H
/* Picture clean-up before text recognition. Every function reads the picture file ASrcName and,
   where it has one, writes its result to ADestName in the format its extension names (JPEG unless
   ".png", ".tif", ".bmp"). Names are UTF-8 paths. A failure writes no destination file.
   Options out of range are brought into range: AMinPixel 0..100, ADilate 1..10, rotations to the
   nearest quarter turn. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Skew of the text lines in degrees, counter-clockwise positive; 0 when a page shows no lines,
   -999.0 when the file is no picture. */
double GetSkewAngle(const char* AImgName);
/* Writes the picture turned by minus its skew; returns the skew corrected, -999.0 on failure. */
double DeskewImage(const char* ASrcName, const char* ADestName);
/* Turns the picture clockwise by AAngle degrees (a quarter turn swaps width and height). */
void RotateImage(const char* ASrcName, const char* ADestName, uint32_t AAngle);
/* Removes specks of fewer than AMinPixe dark pixels, then thickens strokes by an ADilate-square
   brick (1 leaves them); the result is black and white. */
void DespeckleDilate(const char* ASrcName, const char* ADestName, uint32_t AMinPixe, uint32_t ADilate);
/* Grey scale by luminance. */
void GreyScale(const char* ASrcName, const char* ADestName);
/* Removes long ruled lines, horizontal and vertical; the result is in grey scale. */
void RemoveLines(const char* ASrcName, const char* ADestName);
/* The whole clean-up in one pass: rotation, deskew, grey scale, line removal, then despeckle and
   dilation when they do anything. Booleans are 0 or 1. */
void ImageProcess(const char* ASrcName, const char* ADestName, uint32_t ADeskew, uint32_t AGreyscale,
    uint32_t ARemoveLine, uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation);

#ifdef __cplusplus
}
#endif

#endif
