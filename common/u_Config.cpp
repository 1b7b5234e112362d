/*
 * Loads the program's three settings files from the user folder into global objects, and writes
 * them back when those objects are destroyed. Each constructor reads every key with a default, and
 * pulls the enumerated numbers and the OCR numbers back into bounds. Each destructor writes all
 * keys and reports a file it could not update. The video and OCR files are driven by key tables
 * that pair an INI key with a member pointer, so reading and writing walk the same list.
 * u_Config::Initialization must run before anything touches the globals, and Finalization is where
 * the files are written.
 */
#include "common/u_Config.h"
#include "common/u_SettingsFolder.h"

#include <QDir>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

// Null until u_Config::Initialization makes them and again after Finalization; any use outside
// that span dereferences an empty pointer.
std::unique_ptr<TConfig> Config;
std::unique_ptr<TVideoPropertyConfig> VideoPropertyConfig;
std::unique_ptr<TOCRConfig> OCRConfig;

namespace {

// A stored number outside a one-byte field's range is taken to the nearest value inside it.
template <typename E>
E readRange(const ini::IniFile& f, const char* section, const char* key, E def, int lo, int hi)
{
    // The read is 32-bit and is clamped before the cast to the one-byte enum. For example, a
    // stored Resolution of 9 becomes cr2048x1536 and -1 becomes crNone, so no out-of-range
    // enumerator ever reaches the record.
    const int32_t v = f.ReadInteger(QLatin1String(section), QLatin1String(key), def);
    return static_cast<E>(std::clamp<int32_t>(v, lo, hi));
}

// Every section and key here is ASCII, so a Latin-1 view is enough to build the QString.
QString str(const char* s) { return QLatin1String(s); }

// One row per video property. The constructor and destructor both loop over VideoKeys, so a new
// property needs only a field in TVideoPropertyRecord and a row here.
struct VideoKey {
    const char* key;
    int32_t TVideoPropertyRecord::*field;
};
// CONSTRAST is the key's established spelling; files in use depend on it.
constexpr VideoKey VideoKeys[] = {
    { "BRIGHTNESS", &TVideoPropertyRecord::Brightness },
    { "CONSTRAST", &TVideoPropertyRecord::Contrast },
    { "HUE", &TVideoPropertyRecord::Hue },
    { "SATURATION", &TVideoPropertyRecord::Saturation },
    { "SHARPNESS", &TVideoPropertyRecord::Sharpness },
    { "GAMMA", &TVideoPropertyRecord::Gamma },
    { "COLORENABLE", &TVideoPropertyRecord::ColorEnable },
    { "WHITEBALANCE", &TVideoPropertyRecord::WhiteBalance },
    { "BACKLIGHTCOMPENSATION", &TVideoPropertyRecord::BacklightCompensation },
    { "GAIN", &TVideoPropertyRecord::Gain },
};
constexpr const char* VideoSection = "VideoProperty";

struct OCRBoolKey {
    const char* key;
    bool TOCRConfigRecord::*field;
};
// Read and written in this order. A missing key takes the TOCRConfigRecord member initializer as
// its default.
constexpr OCRBoolKey OCRBoolKeys[] = {
    { "UseOption", &TOCRConfigRecord::UseOption },
    { "Deskew", &TOCRConfigRecord::Deskew },
    { "Greyscale", &TOCRConfigRecord::Greyscale },
    { "RemoveLines", &TOCRConfigRecord::RemoveLines },
};
struct OCRIntKey {
    const char* key;
    int32_t TOCRConfigRecord::*field;
    int32_t low, high; // what the OCR settings window offers; a file edited by hand may hold more
};
// For example, a stored Dilate of 0 reads back as 1 and a Rotation of 7 as 3.
constexpr OCRIntKey OCRIntKeys[] = {
    { "Rotation", &TOCRConfigRecord::Rotation, 0, 3 },
    { "Dilate", &TOCRConfigRecord::Dilate, 1, 10 },
    { "MinPixel", &TOCRConfigRecord::MinPixel, 0, 100 },
};
constexpr const char* OCRSection = "OCR";

}

// Also used as the read defaults below, so a file without these keys yields the same values the
// settings window can restore.
QString TConfig::DefaultEmailPath() { return QStringLiteral("https://mail.naver.com/"); }
QString TConfig::DefaultBackgroundColor() { return QStringLiteral("#FFE0E0E0"); }

// FFileName is folder plus "config.ini", so folder must already end in a separator. Every key
// falls back to a default when absent, and DefaultConfig is fully set once the body ends.
TConfig::TConfig(const QString& folder, const QString& defaultSavePath)
    : FFileName(folder + QStringLiteral("config.ini"))
    , FDefaultSavePath(defaultSavePath)
{
    const ini::IniFile f(FFileName);
    TDefaultConfig& c = DefaultConfig;
    c.VideoDevice = f.ReadString(str("DEVICE"), str("Device"), QString());
    c.VideoFormat = f.ReadString(str("DEVICE"), str("Format"), QString());
    // SaveResolution may be crNone, but RecordResolution is held to the two recording sizes,
    // cr640x480 and cr800x600.
    c.SaveResolution = readRange(f, "SAVE", "Resolution", crNone, crNone, cr2048x1536);
    c.RecordResolution = readRange(f, "SAVE", "RecordResolution", cr640x480, RecordResolutionFirst, RecordResolutionLast);
    c.SavePath = f.ReadString(str("SAVE"), str("Path"), FDefaultSavePath);
    // An empty capture folder would put pictures at the root of the file system.
    if (c.SavePath.trimmed().isEmpty())
        c.SavePath = FDefaultSavePath;
    c.BoardSavePath = f.ReadString(str("SAVE"), str("BoardSavePath"), QString());
    c.DefaultRotation = readRange(f, "SAVE", "DefaultRotation", rvRotate0, rvRotate0, rvRotate270);
    c.LastRecordFile = f.ReadString(str("LINK"), str("LastRecordFile"), QString());
    c.ImageEditorPath = f.ReadString(str("LINK"), str("ImageEditor"), QString());
    c.ARPath = f.ReadString(str("LINK"), str("AR"), QString());
    c.EmailPath = f.ReadString(str("LINK"), str("EmailPath"), DefaultEmailPath());
    c.CloudSite = f.ReadString(str("LINK"), str("CloudSite"), QString());
    c.SlideShow = f.ReadString(str("LINK"), str("SlideShow"), QString());
    c.MenuSizeLarge = f.ReadBool(str("OTHER"), str("MenuSize"), false);
    c.OCRLanguage = readRange(f, "OTHER", "OCROption", ocrKorean, ocrKorean, ocrEnglish);
    c.SearchSiteIndex = f.ReadInteger(str("OTHER"), str("SearchSiteIndex"), 0);
    c.ImageInterpolation = f.ReadBool(str("OTHER"), str("ImageInterpolation"), false);
    // The comparison is false for NaN and true only for finite values within float range. A stored
    // "nan", "inf" or 1e40 therefore becomes 1.0f instead of an infinite or undefined float.
    const double zoom = f.ReadFloat(str("OTHER"), str("ZoomValue"), 1.0);
    c.ZoomValue = std::fabs(zoom) <= FLT_MAX ? static_cast<float>(zoom) : 1.0f;
    c.BackgroundColor = f.ReadString(str("OTHER"), str("BackgroundColor"), DefaultBackgroundColor());

    QDir().mkpath(c.SavePath); // a folder that cannot be made shows itself when something is saved
}

// Runs when Finalization resets Config. Every key is written, including values the program never
// changed, and NotWritten receives the file name only when UpdateFile reports failure.
TConfig::~TConfig()
{
    ini::IniFile f(FFileName);
    const TDefaultConfig& c = DefaultConfig;
    f.WriteString(str("DEVICE"), str("Device"), c.VideoDevice);
    f.WriteString(str("DEVICE"), str("Format"), c.VideoFormat);
    f.WriteInteger(str("SAVE"), str("Resolution"), c.SaveResolution);
    f.WriteInteger(str("SAVE"), str("RecordResolution"), c.RecordResolution);
    f.WriteString(str("SAVE"), str("Path"), c.SavePath);
    f.WriteString(str("SAVE"), str("BoardSavePath"), c.BoardSavePath);
    f.WriteInteger(str("SAVE"), str("DefaultRotation"), c.DefaultRotation);
    f.WriteString(str("LINK"), str("LastRecordFile"), c.LastRecordFile);
    f.WriteString(str("LINK"), str("ImageEditor"), c.ImageEditorPath);
    f.WriteString(str("LINK"), str("AR"), c.ARPath);
    f.WriteString(str("LINK"), str("EmailPath"), c.EmailPath);
    f.WriteString(str("LINK"), str("CloudSite"), c.CloudSite);
    f.WriteString(str("LINK"), str("SlideShow"), c.SlideShow);
    f.WriteBool(str("OTHER"), str("MenuSize"), c.MenuSizeLarge);
    f.WriteInteger(str("OTHER"), str("OCROption"), c.OCRLanguage);
    f.WriteInteger(str("OTHER"), str("SearchSiteIndex"), c.SearchSiteIndex);
    f.WriteBool(str("OTHER"), str("ImageInterpolation"), c.ImageInterpolation);
    f.WriteFloat(str("OTHER"), str("ZoomValue"), static_cast<double>(c.ZoomValue));
    f.WriteString(str("OTHER"), str("BackgroundColor"), c.BackgroundColor);
    if (!f.UpdateFile())
        u_SettingsFolder::NotWritten(FFileName);
}

// A key the file lacks reads as VideoPropertyNotStored (-999), the same sentinel the record starts
// with. Code using the record can therefore tell "not stored" apart from a real camera value.
TVideoPropertyConfig::TVideoPropertyConfig(const QString& folder)
    : FFileName(folder + QStringLiteral("video.ini"))
{
    const ini::IniFile f(FFileName);
    for (const VideoKey& k : VideoKeys)
        PropertyRecord.*k.field = f.ReadInteger(str(VideoSection), str(k.key), VideoPropertyNotStored);
}

// The sentinel is written back as -999 for properties that were never set, so the next start still
// sees them as not stored.
TVideoPropertyConfig::~TVideoPropertyConfig()
{
    ini::IniFile f(FFileName);
    for (const VideoKey& k : VideoKeys)
        f.WriteInteger(str(VideoSection), str(k.key), PropertyRecord.*k.field);
    if (!f.UpdateFile())
        u_SettingsFolder::NotWritten(FFileName);
}

TOCRConfig::TOCRConfig(const QString& folder)
    : FFileName(folder + QStringLiteral("ocrconfig.ini"))
{
    const ini::IniFile f(FFileName);
    // A default-constructed record supplies the fallbacks, so the member initializers in the
    // header are the single source of OCR defaults.
    const TOCRConfigRecord defaults;
    for (const OCRBoolKey& k : OCRBoolKeys)
        Value.*k.field = f.ReadBool(str(OCRSection), str(k.key), defaults.*k.field);
    // Clamped, since the clean-up takes them unsigned: a MinPixel of -1 would blank every page.
    for (const OCRIntKey& k : OCRIntKeys)
        Value.*k.field = std::clamp(f.ReadInteger(str(OCRSection), str(k.key), defaults.*k.field), k.low, k.high);
}

// Writes the values held in memory; they were clamped on reading but are not clamped again here.
TOCRConfig::~TOCRConfig()
{
    ini::IniFile f(FFileName);
    for (const OCRBoolKey& k : OCRBoolKeys)
        f.WriteBool(str(OCRSection), str(k.key), Value.*k.field);
    for (const OCRIntKey& k : OCRIntKeys)
        f.WriteInteger(str(OCRSection), str(k.key), Value.*k.field);
    if (!f.UpdateFile())
        u_SettingsFolder::NotWritten(FFileName);
}

// When VORNVIEW_HOME is set and not empty, captures go to a "save" folder inside the user folder.
// Otherwise they go to a "VornView" folder in the pictures folder, or in the home folder when no
// pictures folder is known.
QString DefaultCaptureFolder()
{
    if (!qEnvironmentVariableIsEmpty("VORNVIEW_HOME"))
        return sys::UserFolder() + QStringLiteral("save");
    QString pictures = sys::PicturesFolder();
    // A trailing separator is added to the home path so that appending "VornView" makes a
    // subfolder, not a sibling name.
    if (pictures.isEmpty())
        pictures = sys::WithTrailingSeparator(QDir::homePath());
    return pictures + QStringLiteral("VornView");
}

namespace u_Config {

// All three files come from the same user folder. Config is made first, which also creates its
// capture folder.
void Initialization()
{
    const QString folder = sys::UserFolder();
    Config = std::make_unique<TConfig>(folder, DefaultCaptureFolder());
    VideoPropertyConfig = std::make_unique<TVideoPropertyConfig>(folder);
    OCRConfig = std::make_unique<TOCRConfig>(folder);
}

// Each reset runs that object's destructor, which writes its file. The files are therefore written
// in the order config, video, OCR.
void Finalization()
{
    Config.reset();
    VideoPropertyConfig.reset();
    OCRConfig.reset();
}

}
