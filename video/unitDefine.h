#pragma once
#include <QString>
#include <array>
#include <cstdint>

// Program-wide codes: the edition, the attached camera model, and the OCR tables.

// 0 AF (the shipped program), 1 e-book, 2 text-to-speech, 3 AR.
extern int32_t ProgramEdition;
// 0 none of the supported cameras, else the model 1, 2 or 3; fixed for the run.
extern int32_t DeviceModel;

enum TOCRType : int32_t { ocrWord = 0, ocrPDF = 1, ocrText = 2 };
enum TOCRLanguage : int32_t { ocrKorean = 0, ocrEnglish = 1 };

// Output extension of the OCR reader per type, and its language codes.
extern const std::array<QString, 3> OCRFileExts;
extern const std::array<int32_t, 2> OCRLanguageCodes;

// Hardware ids of the supported camera models, in the order they are tested (a later hit wins).
struct TDeviceModelId {
    int32_t Model;
    const char* HardwareId;
};
extern const std::array<TDeviceModelId, 3> DeviceModelIds;

// True when a USB device present has a first hardware id that contains AHardwareId (case ignored).
bool exIsDevicePresent(const QString& AHardwareId);

namespace unitDefine {
// Sets ProgramEdition and DeviceModel from the USB devices present.
void Initialization();
void Finalization();
}

// The edition the initialisation sets: each edition's executable names its own before the units
// start (the e-book and speech editions are the same program with another code).
void SetProgramEditionOfBuild(int32_t edition);

// Test seams: the edition the initialisation sets, and where the USB device tree is read.
void SetProgramEditionForTesting(int32_t edition);
void SetDeviceTreeRootForTesting(const QString& sysfsRoot);
