/*
 * Exposes the picture clean-up steps as C functions: each export loads a file, runs one step or a
 * chain of steps on the picture in memory, and saves the result. Every step returns a new picture
 * the caller owns, so a failed step leaves null, and the save that follows writes nothing. Saving
 * goes through a hidden file in the destination's folder that is then renamed into place.
 */
#include "ocrassist.h"
#include "PageCleanup.h"

#include <cstdio>
#include <string>

#define OCRASSIST_EXPORT extern "C" __attribute__((visibility("default")))

using namespace ocrassist;

namespace {

PixPtr load(const char* name)
{
    // A null name yields null, which every export treats as a file that is no picture.
    return PixPtr(name ? pixRead(name) : nullptr);
}

// Written whole under a hidden name first, so that a failure never leaves half a picture.
void save(const char* name, const PixPtr& pix)
{
    // A null picture here is how a failed step reaches the end of a chain, so nothing is written.
    if (!name || !pix)
        return;
    // Leptonica chooses the format by the extension, so the hidden name keeps it.
    const std::string target = name;
    const size_t slash = target.rfind('/');
    // Keeps the trailing slash, so the folder and the file name join again without one being
    // added.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // The prefix goes before the file name in the same folder, so the extension is kept and the
    // rename stays within one folder: "/tmp/out.png" becomes "/tmp/.part-out.png".
    const std::string temp = folder + ".part-" + target.substr(folder.size());
    // A hidden file left by an earlier failure is cleared first.
    std::remove(temp.c_str());
    // 95 is the JPEG quality; the destination is replaced only once the hidden file is written
    // whole.
    if (pixWriteImpliedFormat(temp.c_str(), pix.get(), 95, 0) == 0 && std::rename(temp.c_str(), name) == 0)
        return;
    std::remove(temp.c_str());
}

}

OCRASSIST_EXPORT double GetSkewAngle(const char* AImgName)
{
    PixPtr pix = load(AImgName);
    // -999.0 only when the file does not load; a page without text gives 0.
    return pix ? skewAngle(pix.get()) : kNotMeasured;
}

OCRASSIST_EXPORT double DeskewImage(const char* ASrcName, const char* ADestName)
{
    PixPtr pix = load(ASrcName);
    if (!pix)
        return kNotMeasured;
    const double angle = skewAngle(pix.get());
    if (angle == kNotMeasured)
        return kNotMeasured;
    // Turned by minus the skew to level the lines; a skew of 0 gives a plain copy.
    PixPtr out = rotated(pix.get(), -angle);
    if (!out)
        return kNotMeasured;
    save(ADestName, out);
    return angle;
}

OCRASSIST_EXPORT void RotateImage(const char* ASrcName, const char* ADestName, uint32_t AAngle)
{
    PixPtr pix = load(ASrcName);
    if (pix)
        save(ADestName, turned(pix.get(), quarterTurns(AAngle)));
}

OCRASSIST_EXPORT void DespeckleDilate(const char* ASrcName, const char* ADestName, uint32_t AMinPixe, uint32_t ADilate)
{
    PixPtr pix = load(ASrcName);
    if (pix)
        save(ADestName, despeckledDilated(pix.get(), AMinPixe, ADilate));
}

OCRASSIST_EXPORT void GreyScale(const char* ASrcName, const char* ADestName)
{
    PixPtr pix = load(ASrcName);
    if (pix)
        save(ADestName, grey(pix.get()));
}

OCRASSIST_EXPORT void RemoveLines(const char* ASrcName, const char* ADestName)
{
    PixPtr pix = load(ASrcName);
    if (pix)
        save(ADestName, withoutLines(pix.get()));
}

OCRASSIST_EXPORT void ImageProcess(const char* ASrcName, const char* ADestName, uint32_t ADeskew, uint32_t AGreyscale,
    uint32_t ARemoveLine, uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation)
{
    PixPtr pix = load(ASrcName);
    if (!pix)
        return;
    // Turned upright first: skew is measured along the text lines.
    pix = turned(pix.get(), quarterTurns(ARotation));
    if (pix && ADeskew) {
        const double angle = skewAngle(pix.get());
        // A level page is kept as it is rather than copied.
        if (angle != kNotMeasured && angle != 0.0)
            pix = rotated(pix.get(), -angle);
    }
    if (pix && AGreyscale)
        pix = grey(pix.get());
    if (pix && ARemoveLine)
        pix = withoutLines(pix.get());
    // Clamped here as well as inside the step, so that a minPixel of 0 with a dilate of 1 skips
    // the step, which would otherwise still make the picture black and white.
    const uint32_t minPixel = clampMinPixel(AMinPixel), dilate = clampDilate(ADilate);
    if (pix && (minPixel > 0 || dilate > 1))
        pix = despeckledDilated(pix.get(), minPixel, dilate);
    // After a failed step pix is null, every later step is skipped, and save writes nothing.
    save(ADestName, pix);
}
