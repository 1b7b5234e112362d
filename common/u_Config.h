#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "common/ProgramCodes.h"

// The program's persistent settings: "config.ini", "video.ini" and "ocrconfig.ini" in the user
// folder. Each object reads its whole file when it is made and writes every key when it goes;
// in between the program reads and changes the records in memory.

enum TCaptureResolution : uint8_t { crNone, cr320x240, cr640x480, cr800x600, cr1024x768, cr1600x1200, cr2048x1536 };
enum TRotateValue : uint8_t { rvRotate0, rvRotate90, rvRotate180, rvRotate270 };

inline constexpr std::array<const char*, 7> CaptureResolutionNames = {
    "Not Use", "320X240", "640X480", "800X600", "1024X768", "1600X1200", "2048X1536"
};
// Indexed from cr640x480: a recording is either 640x480 or 800x600.
inline constexpr TCaptureResolution RecordResolutionFirst = cr640x480;
inline constexpr TCaptureResolution RecordResolutionLast = cr800x600;
inline constexpr std::array<const char*, 2> RecordResolutionNames = { "640X480", "800X600" };
inline constexpr std::array<const char*, 4> RotateValueNames = { "0", "90", "180", "270" };
inline constexpr std::array<int32_t, 4> RotationAngles = { 0, 90, 180, 270 };

struct TDefaultConfig {
    QString VideoDevice;
    QString VideoFormat;
    TCaptureResolution SaveResolution = crNone;
    TCaptureResolution RecordResolution = cr640x480;
    QString SavePath;
    QString LastRecordFile;
    QString BoardSavePath;
    QString ImageEditorPath;
    QString ARPath;
    QString EmailPath;
    QString CloudSite;
    QString SlideShow;
    TRotateValue DefaultRotation = rvRotate0;
    bool MenuSizeLarge = false;
    TOCRLanguage OCRLanguage = ocrKorean;
    int32_t SearchSiteIndex = 0;
    bool ImageInterpolation = false;
    float ZoomValue = 1.0f;
    QString BackgroundColor;
};

inline constexpr int32_t VideoPropertyNotStored = -999;

struct TVideoPropertyRecord {
    int32_t Brightness = VideoPropertyNotStored;
    int32_t Contrast = VideoPropertyNotStored;
    int32_t Hue = VideoPropertyNotStored;
    int32_t Saturation = VideoPropertyNotStored;
    int32_t Sharpness = VideoPropertyNotStored;
    int32_t Gamma = VideoPropertyNotStored;
    int32_t ColorEnable = VideoPropertyNotStored;
    int32_t WhiteBalance = VideoPropertyNotStored;
    int32_t BacklightCompensation = VideoPropertyNotStored;
    int32_t Gain = VideoPropertyNotStored;
};

struct TOCRConfigRecord {
    bool UseOption = false;
    bool Deskew = false;
    bool Greyscale = false;
    bool RemoveLines = false;
    int32_t Rotation = 0;
    int32_t Dilate = 1;
    int32_t MinPixel = 0;
};

class TConfig {
public:
    // folder: where "config.ini" lives (with a trailing "/"); defaultSavePath: the capture folder
    // when the file names none.
    TConfig(const QString& folder, const QString& defaultSavePath);
    ~TConfig();
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    TDefaultConfig DefaultConfig;

    static QString DefaultEmailPath();
    static QString DefaultBackgroundColor();

private:
    QString FFileName;
    QString FDefaultSavePath;
};

class TVideoPropertyConfig {
public:
    explicit TVideoPropertyConfig(const QString& folder);
    ~TVideoPropertyConfig();
    TVideoPropertyConfig(const TVideoPropertyConfig&) = delete;
    TVideoPropertyConfig& operator=(const TVideoPropertyConfig&) = delete;

    TVideoPropertyRecord PropertyRecord;

private:
    QString FFileName;
};

class TOCRConfig {
public:
    explicit TOCRConfig(const QString& folder);
    ~TOCRConfig();
    TOCRConfig(const TOCRConfig&) = delete;
    TOCRConfig& operator=(const TOCRConfig&) = delete;

    TOCRConfigRecord Value;

private:
    QString FFileName;
};

// The capture folder when "config.ini" names none: the user's pictures folder, or beside the
// settings when the user folder is given explicitly (tests, portable use).
QString DefaultCaptureFolder();

extern std::unique_ptr<TConfig> Config;
extern std::unique_ptr<TVideoPropertyConfig> VideoPropertyConfig;
extern std::unique_ptr<TOCRConfig> OCRConfig;

namespace u_Config {
// Creates Config, VideoPropertyConfig and OCRConfig, in that order, each reading its file.
void Initialization();
// Frees them in the same order, each writing its file.
void Finalization();
}
