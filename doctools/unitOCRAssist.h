#pragma once
// The OCR clean-up library: skew, rotation, specks, grey scale and ruled lines of a picture before
// text recognition. The library works on files, so each call goes through two temporary JPEG files
// of this program's own.
#include "platform/gfx/Bitmap.h"
#include "platform/sys/DynamicLibrary.h"

#include <QString>
#include <cstdint>
#include <memory>

using TvxBitmap = gfx::Bitmap;

// The library's exports: C calling convention, UTF-8 paths, Booleans as 0 or 1.
using DllGetSkewAngle = double (*)(const char* AImgName);
using DllReadWriteFunction = double (*)(const char* ASrcName, const char* ADestName);
using DllRotate = void (*)(const char* ASrcName, const char* ADestName, uint32_t AAngle);
using DllDespeckle = void (*)(const char* ASrcName, const char* ADestName, uint32_t AMinPixe, uint32_t ADilate);
using DllReadWriteProcedure = void (*)(const char* ASrcName, const char* ADestName);
using DllImageProcess = void (*)(const char* ASrcName, const char* ADestName, uint32_t ADeskew, uint32_t AGreyscale,
    uint32_t ARemoveLine, uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation);

// The library's file in the OCR folder.
inline const QString OCRAssistLibraryName = QStringLiteral("ocrassist.dll");

class TOCRAssist {
public:
    // The library from the OCR folder (program files + "Zerith/OCR/"), else by its bare name. It is
    // loaded by LoadNow() or the first call that needs it: loading it and what it links takes
    // longer than the live picture's first frame, which does not need it.
    TOCRAssist();
    // Tests name the library file and the temporary folder.
    TOCRAssist(const QString& ALibrary, const QString& ATempPath);
    ~TOCRAssist();
    TOCRAssist(const TOCRAssist&) = delete;
    TOCRAssist& operator=(const TOCRAssist&) = delete;

    static constexpr double NotMeasured = -999.0;

    // The library's angle in degrees, NotMeasured when it cannot tell or is not there.
    double GetSkewAngle(const TvxBitmap& AImage);
    double DeskewImage(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg);
    void RotateImage(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, uint32_t AAngle);
    void DespeckleDilate(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, uint32_t AMinPixel, uint32_t ADilate);
    void GreyScale(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg);
    void RemoveLines(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg);
    // Source and destination may be one bitmap; it changes only when the library wrote a picture.
    void ImageProcess(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, bool ADeskew, bool AGreyscale, bool ARemoveLine,
        uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation);
    // The picture file through the whole process, as a new bitmap (empty when nothing came out).
    std::unique_ptr<TvxBitmap> ImageProcess(const QString& AFilename, bool ADeskew, bool AGreyscale, bool ARemoveLine,
        uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation);

    bool Loaded()
    {
        LoadNow();
        return hDll.isLoaded();
    }
    // Loads the library if that is still to come.
    void LoadNow();

private:
    void Load(const QString& ALibrary, const QString& ATempPath);
    QString TempName(const char* ASuffix);
    // Writes the source picture where the library reads it; empty on failure.
    QString WriteSource(const TvxBitmap& ASrcImg);
    // Runs ACall with the two file names and takes the library's picture into ADestImg.
    template<typename F>
    void ReadWrite(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, F ACall);

    QString FOCRPath;  // the OCR folder, trailing "/"; empty when the library was not loaded
    QString FTempPath; // trailing "/"; empty when the library was not loaded
    sys::DynamicLibrary hDll;
    DllGetSkewAngle FGetSkewAngle = nullptr;
    DllReadWriteFunction FDeskewImage = nullptr;
    DllRotate FRotateImage = nullptr;
    DllDespeckle FDespeckleDilate = nullptr;
    DllReadWriteProcedure FGreyScale = nullptr;
    DllReadWriteProcedure FRemoveLines = nullptr;
    DllImageProcess FImageProcess = nullptr;
    uint32_t FSerial = 0;
    bool FLoadPending = false;
};

extern std::unique_ptr<TOCRAssist> OCRAssist;

namespace unitOCRAssist {
void Initialization();
void Finalization();
}
