/*
 * Loads the OCR clean-up library on demand and wraps its file-based exports. The default
 * constructor only marks the load as pending. LoadNow, which every operation and Loaded call
 * first, loads once: from the OCR folder under the program files, or else by bare name. It then
 * looks up each export and creates the temporary folder. Each operation writes the source bitmap
 * to a JPEG file, passes the native file names to the export, reads the written picture back into
 * the destination and removes both files. Initialization and Finalization create and destroy the
 * global instance.
 */
#include "doctools/unitOCRAssist.h"

#include "common/unitProcess.h"
#include "common/unitTools.h"
#include "platform/core/TickCount.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <unistd.h>

std::unique_ptr<TOCRAssist> OCRAssist;

namespace {

QString OCRFolder()
{
    // Empty without WorkTool; LoadNow then loads the library by its bare name.
    return WorkTool ? WorkTool->GetProgramFiles() + QStringLiteral("Zerith/OCR/") : QString();
}

QByteArray NativeName(const QString& AName)
{
    // Converts to the file system's encoding for the library's char* parameters.
    return QFile::encodeName(AName);
}

// What the OCR settings window offers; the library clamps again, but a value that wrapped round
// as unsigned must not reach it.
uint32_t ClampMinPixel(uint32_t v) { return std::min<uint32_t>(v, 100); }
// For example, 0 becomes 1 and 4294967295 becomes 10.
uint32_t ClampDilate(uint32_t v) { return std::clamp<uint32_t>(v, 1, 10); }

}

TOCRAssist::TOCRAssist()
    : FLoadPending(true)
{
}

void TOCRAssist::LoadNow()
{
    // The flag is cleared before loading, so a failed load is never retried and any later call
    // returns at once.
    if (!std::exchange(FLoadPending, false))
        return;
    const QString folder = OCRFolder();
    const QString inFolder = sys::DynamicLibrary::platformFileName(folder + OCRAssistLibraryName);
    // The library needs no current folder of ours: it finds what it needs from its own location.
    Load(!folder.isEmpty() && QFileInfo::exists(inFolder) ? inFolder : OCRAssistLibraryName,
        sys::TempFolder() + QStringLiteral("ocr/"));
    if (Loaded())
        FOCRPath = folder;
}

TOCRAssist::TOCRAssist(const QString& ALibrary, const QString& ATempPath)
{
    Load(ALibrary, ATempPath);
    if (Loaded())
        FOCRPath = QFileInfo(hDll.fileName()).absolutePath() + u'/';
}

TOCRAssist::~TOCRAssist()
{
    hDll.close();
}

void TOCRAssist::Load(const QString& ALibrary, const QString& ATempPath)
{
    // On failure every export pointer stays null and FTempPath stays empty, so every operation
    // returns early.
    if (!hDll.open(ALibrary))
        return;
    // Each looked up once and on its own: a missing export disables only its operation.
    FGetSkewAngle = hDll.symbol<DllGetSkewAngle>("GetSkewAngle");
    FDeskewImage = hDll.symbol<DllReadWriteFunction>("DeskewImage");
    FRotateImage = hDll.symbol<DllRotate>("RotateImage");
    FDespeckleDilate = hDll.symbol<DllDespeckle>("DespeckleDilate");
    FGreyScale = hDll.symbol<DllReadWriteProcedure>("GreyScale");
    FRemoveLines = hDll.symbol<DllReadWriteProcedure>("RemoveLines");
    FImageProcess = hDll.symbol<DllImageProcess>("ImageProcess");
    QDir().mkpath(ATempPath);
    FTempPath = sys::WithTrailingSeparator(ATempPath);
}

QString TOCRAssist::TempName(const char* ASuffix)
{
    // Unique within the program (the folder is the instance's own) even for two calls in one
    // tick, so a file left by an earlier call can never pass for this call's output.
    return FTempPath + QStringLiteral("%1_%2_%3%4.jpg").arg(::getpid()).arg(core::GetTickCount()).arg(++FSerial).arg(QLatin1String(ASuffix));
}

QString TOCRAssist::WriteSource(const TvxBitmap& ASrcImg)
{
    const QString name = TempName("_s");
    // A stale file of the same name is removed first, so a failed save cannot leave an old picture
    // in its place.
    QFile::remove(name);
    if (!ASrcImg.saveToFile(name)) {
        QFile::remove(name);
        return {};
    }
    try {
        // Sets the JPEG density to 300 by 300; a failure here still returns the written file.
        SetJpegDpi(name, 300, 300);
    } catch (const std::exception&) {
        // The library reads a picture without its density as 300 dots per inch all the same.
    }
    return name;
}

template<typename F>
void TOCRAssist::ReadWrite(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, F ACall)
{
    const QString source = WriteSource(ASrcImg);
    if (source.isEmpty())
        return;
    const QString dest = TempName("_l");
    QFile::remove(dest);
    ACall(NativeName(source).constData(), NativeName(dest).constData());
    // The source is removed right after the call, whatever the library did.
    QFile::remove(source);
    // No destination file means the library wrote nothing, and ADestImg is left untouched.
    if (QFileInfo::exists(dest)) {
        // A picture that does not decode leaves the destination as it was.
        TvxBitmap result;
        if (result.loadFromFile(dest))
            ADestImg.assign(result);
        QFile::remove(dest);
    }
}

double TOCRAssist::GetSkewAngle(const TvxBitmap& AImage)
{
    LoadNow();
    if (!FGetSkewAngle)
        return NotMeasured;
    const QString source = WriteSource(AImage);
    if (source.isEmpty())
        return NotMeasured;
    // Returns whatever the library returns, including its own -999 when it cannot tell.
    const double angle = FGetSkewAngle(NativeName(source).constData());
    QFile::remove(source);
    return angle;
}

double TOCRAssist::DeskewImage(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg)
{
    LoadNow();
    if (!FDeskewImage)
        return NotMeasured;
    // Stays NotMeasured when the source cannot be written, because the call then never runs.
    double value = NotMeasured;
    ReadWrite(ASrcImg, ADestImg, [&](const char* s, const char* d) { value = FDeskewImage(s, d); });
    return value;
}

void TOCRAssist::RotateImage(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, uint32_t AAngle)
{
    LoadNow();
    if (FRotateImage)
        ReadWrite(ASrcImg, ADestImg, [&](const char* s, const char* d) { FRotateImage(s, d, AAngle); });
}

void TOCRAssist::DespeckleDilate(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, uint32_t AMinPixel, uint32_t ADilate)
{
    LoadNow();
    if (FDespeckleDilate)
        ReadWrite(ASrcImg, ADestImg, [&](const char* s, const char* d) {
            FDespeckleDilate(s, d, ClampMinPixel(AMinPixel), ClampDilate(ADilate));
        });
}

void TOCRAssist::GreyScale(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg)
{
    LoadNow();
    if (FGreyScale)
        ReadWrite(ASrcImg, ADestImg, [&](const char* s, const char* d) { FGreyScale(s, d); });
}

void TOCRAssist::RemoveLines(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg)
{
    LoadNow();
    if (FRemoveLines)
        ReadWrite(ASrcImg, ADestImg, [&](const char* s, const char* d) { FRemoveLines(s, d); });
}

void TOCRAssist::ImageProcess(const TvxBitmap& ASrcImg, TvxBitmap& ADestImg, bool ADeskew, bool AGreyscale,
    bool ARemoveLine, uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation)
{
    LoadNow();
    if (FImageProcess)
        ReadWrite(ASrcImg, ADestImg, [&](const char* s, const char* d) {
            FImageProcess(s, d, ADeskew ? 1 : 0, AGreyscale ? 1 : 0, ARemoveLine ? 1 : 0, ClampMinPixel(AMinPixel),
                ClampDilate(ADilate), ARotation % 360);
        });
}

std::unique_ptr<TvxBitmap> TOCRAssist::ImageProcess(const QString& AFilename, bool ADeskew, bool AGreyscale,
    bool ARemoveLine, uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation)
{
    auto result = std::make_unique<TvxBitmap>();
    TvxBitmap source;
    // A file that fails to load gives an empty bitmap.
    if (source.loadFromFile(AFilename))
        ImageProcess(source, *result, ADeskew, AGreyscale, ARemoveLine, AMinPixel, ADilate, ARotation);
    return result;
}

void unitOCRAssist::Initialization()
{
    // The new instance defers loading the library until it is first used.
    OCRAssist = std::make_unique<TOCRAssist>();
}

void unitOCRAssist::Finalization()
{
    OCRAssist.reset();
}
