/*
 * Checks the three settings objects read from and written to a user folder: TConfig for
 * config.ini, TVideoPropertyConfig for video.ini and TOCRConfig for ocrconfig.ini. Each is built
 * over a temporary folder, reads its file when constructed and writes it back when destroyed,
 * which is why tests close a scope before reading the file. The tests cover defaults, the exact
 * written text, round trips that keep unknown keys, repair of bad stored values, a file that
 * cannot be written, the unit's global objects and the name tables.
 */
#include "common/u_Config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FileBytes.h"

#include "platform/ini/IniFile.h"
#include "support/TempHome.h"

namespace {

// Thin wrappers over the test file helpers; writeAll fails the test when the write fails.
QByteArray readAll(const QString& name) { return testfiles::ReadBytes(name); }

void writeAll(const QString& name, const QByteArray& bytes)
{
    ASSERT_TRUE(testfiles::WriteBytes(name, bytes));
}

// path() carries a trailing slash, the form passed to every settings constructor here. save()
// names a capture folder "shots" that does not exist beforehand.
struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/"; }
    QString file(const char* name) const { return dir.filePath(name); }
    QString save() const { return dir.filePath("shots"); }
};

}

TEST(Config, AnEmptyFolderGivesTheDefaultsAndAllKeysAtExit)
{
    Folder d;
    {
        // The defaults come from an empty folder. The capture folder is made at this point, but
        // config.ini is not written yet.
        TConfig c(d.path(), d.save());
        const TDefaultConfig& v = c.DefaultConfig;
        EXPECT_TRUE(v.VideoDevice.isEmpty());
        EXPECT_EQ(v.SaveResolution, crNone);
        EXPECT_EQ(v.RecordResolution, cr640x480);
        EXPECT_EQ(v.SavePath, d.save());
        EXPECT_EQ(v.EmailPath, TConfig::DefaultEmailPath());
        EXPECT_EQ(v.DefaultRotation, rvRotate0);
        EXPECT_FALSE(v.MenuSizeLarge);
        EXPECT_EQ(v.OCRLanguage, ocrKorean);
        EXPECT_EQ(v.SearchSiteIndex, 0);
        EXPECT_EQ(v.ZoomValue, 1.0f);
        EXPECT_EQ(v.BackgroundColor, "#FFE0E0E0");
        EXPECT_TRUE(QFileInfo(d.save()).isDir()) << "the capture folder is made at start";
        EXPECT_FALSE(QFile::exists(d.file("config.ini"))) << "nothing is written at start";
    }
    // This is the whole file at exit: four sections with every key in this order, including the
    // keys left empty. ZoomValue 1.0 is written as "1".
    const QString expected = "[DEVICE]\nDevice=\nFormat=\n"
                             "[SAVE]\nResolution=0\nRecordResolution=2\nPath=" + d.save() + "\nBoardSavePath=\nDefaultRotation=0\n"
                             "[LINK]\nLastRecordFile=\nImageEditor=\nAR=\nEmailPath=" + TConfig::DefaultEmailPath() + "\nCloudSite=\nSlideShow=\n"
                             "[OTHER]\nMenuSize=0\nOCROption=0\nSearchSiteIndex=0\nImageInterpolation=0\nZoomValue=1\nBackgroundColor=#FFE0E0E0\n";
    EXPECT_EQ(QString::fromUtf8(readAll(d.file("config.ini"))), expected);
}

TEST(Config, EveryKeySurvivesARoundTripAndUnknownKeysStay)
{
    Folder d;
    // An unknown key in a known section and a whole unknown section, both expected to survive the
    // rewrite.
    writeAll(d.file("config.ini"), "[OTHER]\nMyOwnKey=hand made\n[Mine]\nA=1\n");
    TDefaultConfig set;
    {
        TConfig c(d.path(), d.save());
        TDefaultConfig& v = c.DefaultConfig;
        v.VideoDevice = QString::fromUtf8("문서 카메라");
        v.VideoFormat = "MJPG 1600X1200, 24 bits";
        v.SaveResolution = cr2048x1536;
        v.RecordResolution = cr800x600;
        v.SavePath = d.file("captures");
        v.LastRecordFile = "/tmp/last.avi";
        v.BoardSavePath = d.file("board");
        v.ImageEditorPath = "/usr/bin/editor";
        v.ARPath = "/opt/ar";
        v.EmailPath = "https://mail.example/";
        v.CloudSite = "https://cloud.example/";
        v.SlideShow = "/usr/bin/show";
        v.DefaultRotation = rvRotate270;
        v.MenuSizeLarge = true;
        v.OCRLanguage = ocrEnglish;
        v.SearchSiteIndex = 4;
        v.ImageInterpolation = true;
        v.ZoomValue = 1.1f;
        v.BackgroundColor = "#FF102030";
        // Copies every field so the second TConfig can be compared after the first one is gone.
        set = v;
    }
    const QByteArray written = readAll(d.file("config.ini"));
    // 1.1f is not exact in binary. As a double it is 1.1000000238418579..., which printed to 15
    // significant digits gives 1.10000002384186.
    EXPECT_TRUE(written.contains("ZoomValue=1.10000002384186\n"));
    TConfig c(d.path(), d.save());
    const TDefaultConfig& v = c.DefaultConfig;
    EXPECT_EQ(v.VideoDevice, set.VideoDevice);
    EXPECT_EQ(v.VideoFormat, set.VideoFormat);
    EXPECT_EQ(v.SaveResolution, set.SaveResolution);
    EXPECT_EQ(v.RecordResolution, set.RecordResolution);
    EXPECT_EQ(v.SavePath, set.SavePath);
    EXPECT_EQ(v.LastRecordFile, set.LastRecordFile);
    EXPECT_EQ(v.BoardSavePath, set.BoardSavePath);
    EXPECT_EQ(v.ImageEditorPath, set.ImageEditorPath);
    EXPECT_EQ(v.ARPath, set.ARPath);
    EXPECT_EQ(v.EmailPath, set.EmailPath);
    EXPECT_EQ(v.CloudSite, set.CloudSite);
    EXPECT_EQ(v.SlideShow, set.SlideShow);
    EXPECT_EQ(v.DefaultRotation, set.DefaultRotation);
    EXPECT_EQ(v.MenuSizeLarge, set.MenuSizeLarge);
    EXPECT_EQ(v.OCRLanguage, set.OCRLanguage);
    EXPECT_EQ(v.SearchSiteIndex, set.SearchSiteIndex);
    EXPECT_EQ(v.ImageInterpolation, set.ImageInterpolation);
    // Exact float equality holds because those 15 digits read back to the same float.
    EXPECT_EQ(v.ZoomValue, set.ZoomValue);
    EXPECT_EQ(v.BackgroundColor, set.BackgroundColor);
    const ini::IniFile f(d.file("config.ini"));
    EXPECT_EQ(f.ReadString("OTHER", "MyOwnKey", {}), "hand made");
    EXPECT_EQ(f.ReadString("Mine", "A", {}), "1");
}

TEST(Config, StoredTextsReadToTheNearestSoundValue)
{
    struct Case {
        const char* file;
        std::function<void(const TDefaultConfig&)> check;
    };
    // Each bad value maps to a usable one. An unparsable or overflowing zoom falls back to 1.0,
    // while a comma decimal mark and hex are accepted. Resolution 99 becomes cr2048x1536 and -4
    // becomes crNone, record resolutions 0 and 6 land on cr640x480 and cr800x600, and rotation 258
    // ends at rvRotate270. A MenuSize of 2 means large, OCROption 7 gives ocrEnglish, an empty
    // save path is replaced, and garbage keeps the defaults.
    const Case cases[] = {
        { "[OTHER]\nZoomValue=abc\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.ZoomValue, 1.0f); } },
        { "[OTHER]\nZoomValue=1e300\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.ZoomValue, 1.0f); } },
        { "[OTHER]\nZoomValue=2,5\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.ZoomValue, 2.5f); } },
        { "[OTHER]\nSearchSiteIndex=0x3\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.SearchSiteIndex, 3); } },
        { "[OTHER]\nMenuSize=2\n", [](const TDefaultConfig& v) { EXPECT_TRUE(v.MenuSizeLarge); } },
        { "[SAVE]\nResolution=99\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.SaveResolution, cr2048x1536); } },
        { "[SAVE]\nResolution=-4\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.SaveResolution, crNone); } },
        { "[SAVE]\nRecordResolution=0\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.RecordResolution, cr640x480); } },
        { "[SAVE]\nRecordResolution=6\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.RecordResolution, cr800x600); } },
        { "[SAVE]\nDefaultRotation=258\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.DefaultRotation, rvRotate270); } },
        { "[OTHER]\nOCROption=7\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.OCRLanguage, ocrEnglish); } },
        { "[DEVICE]\nDevice=\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.VideoDevice, ""); } },
        { "[SAVE]\nPath=\n", [](const TDefaultConfig& v) { EXPECT_FALSE(v.SavePath.isEmpty()); } },
        { "\x01\xFF\xFE garbage [[[ ===\n\0\0\n", [](const TDefaultConfig& v) { EXPECT_EQ(v.RecordResolution, cr640x480); } },
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no case reads another's file.
        Folder d;
        writeAll(d.file("config.ini"), QByteArray(c.file));
        TConfig config(d.path(), d.save());
        SCOPED_TRACE(c.file);
        c.check(config.DefaultConfig);
    }
}

TEST(Config, AMenuSizeOfTwoIsWrittenBackAsOne)
{
    Folder d;
    writeAll(d.file("config.ini"), "[OTHER]\nMenuSize=2\n");
    { TConfig c(d.path(), d.save()); }
    // MenuSize is held as a flag, so 2 is written back as 1.
    EXPECT_EQ(ini::IniFile(d.file("config.ini")).ReadString("OTHER", "MenuSize", {}), "1");
}

TEST(VideoPropertyConfig, MissingKeysStayUnstoredAndAllTenAreWritten)
{
    Folder d;
    // The file's own key names stand as written, including CONSTRAST; the eight missing keys read
    // as VideoPropertyNotStored.
    writeAll(d.file("video.ini"), "[VideoProperty]\nCONSTRAST=12\nGAIN=-3\n");
    {
        TVideoPropertyConfig v(d.path());
        EXPECT_EQ(v.PropertyRecord.Brightness, VideoPropertyNotStored);
        EXPECT_EQ(v.PropertyRecord.Contrast, 12);
        EXPECT_EQ(v.PropertyRecord.Gain, -3);
        v.PropertyRecord.Hue = 5;
    }
    // The two keys already present keep their place. The other eight are appended, with -999 for
    // each unset property and 5 for Hue.
    EXPECT_EQ(readAll(d.file("video.ini")),
        "[VideoProperty]\nCONSTRAST=12\nGAIN=-3\nBRIGHTNESS=-999\nHUE=5\nSATURATION=-999\nSHARPNESS=-999\n"
        "GAMMA=-999\nCOLORENABLE=-999\nWHITEBALANCE=-999\nBACKLIGHTCOMPENSATION=-999\n");
    TVideoPropertyConfig again(d.path());
    EXPECT_EQ(again.PropertyRecord.Hue, 5);
    EXPECT_EQ(again.PropertyRecord.Contrast, 12);
}

TEST(OCRConfig, EveryKeySurvivesARoundTrip)
{
    Folder d;
    {
        TOCRConfig o(d.path());
        EXPECT_EQ(o.Value.Dilate, 1);
        EXPECT_FALSE(o.Value.UseOption);
        // The brace order follows the members; the written file shows that 3, 4 and 5 land in
        // Rotation, Dilate and MinPixel.
        o.Value = { true, true, true, true, 3, 4, 5 };
    }
    EXPECT_EQ(readAll(d.file("ocrconfig.ini")),
        "[OCR]\nUseOption=1\nDeskew=1\nGreyscale=1\nRemoveLines=1\nRotation=3\nDilate=4\nMinPixel=5\n");
    TOCRConfig o(d.path());
    EXPECT_TRUE(o.Value.UseOption && o.Value.Deskew && o.Value.Greyscale && o.Value.RemoveLines);
    EXPECT_EQ(o.Value.Rotation, 3);
    EXPECT_EQ(o.Value.Dilate, 4);
    EXPECT_EQ(o.Value.MinPixel, 5);
}

TEST(OCRConfig, ValuesOutOfRangeAreBroughtIntoRangeWhenRead)
{
    struct Case {
        const char* file;
        int32_t rotation, dilate, minPixel;
    };
    // The ranges are Rotation 0 to 3, Dilate 1 to 10 and MinPixel 0 to 100. So 7 becomes 3, -2
    // becomes 0, 0 becomes 1, 11 becomes 10 and 101 becomes 100, and both -1 and 4294967295 become
    // 0 rather than 100.
    const Case cases[] = {
        // -1 would reach the clean-up as 4294967295 and blank the page
        { "[OCR]\nRotation=7\nDilate=0\nMinPixel=-1\n", 3, 1, 0 },
        { "[OCR]\nRotation=-2\nDilate=11\nMinPixel=4294967295\n", 0, 10, 0 },
        { "[OCR]\nRotation=2\nDilate=10\nMinPixel=101\n", 2, 10, 100 },
        { "[OCR]\nRotation=0\nDilate=1\nMinPixel=100\n", 0, 1, 100 },
    };
    for (const Case& c : cases) {
        Folder d;
        writeAll(d.file("ocrconfig.ini"), QByteArray(c.file));
        TOCRConfig o(d.path());
        EXPECT_EQ(o.Value.Rotation, c.rotation) << c.file;
        EXPECT_EQ(o.Value.Dilate, c.dilate) << c.file;
        EXPECT_EQ(o.Value.MinPixel, c.minPixel) << c.file;
    }
}

TEST(Config, AFileThatCannotBeWrittenDoesNotStopTheOthers)
{
    Folder d;
    // A folder at the config.ini path makes that one write fail.
    ASSERT_TRUE(QDir().mkdir(d.file("config.ini"))); // stands where the file should be
    {
        TConfig c(d.path(), d.save());
        TVideoPropertyConfig v(d.path());
        v.PropertyRecord.Gamma = 7;
    }
    EXPECT_TRUE(QFileInfo(d.file("config.ini")).isDir());
    // video.ini is still written with Gamma 7 although config.ini failed, and the folder is left
    // in place.
    EXPECT_EQ(ini::IniFile(d.file("video.ini")).ReadInteger("VideoProperty", "GAMMA", 0), 7);
}

TEST(Config, TheUnitMakesAndFreesTheThreeObjectsInTheUserFolder)
{
    TempHome home;
    u_Config::Initialization();
    ASSERT_TRUE(Config && VideoPropertyConfig && OCRConfig);
    // The unit places the three objects in the user folder given by TempHome, with "save" beneath
    // it as the capture path, made at start.
    EXPECT_EQ(Config->DefaultConfig.SavePath, home.path() + "/save");
    EXPECT_TRUE(QFileInfo(home.file("save")).isDir());
    u_Config::Finalization();
    // After Finalization all three pointers are null and all three files are written.
    EXPECT_FALSE(Config || VideoPropertyConfig || OCRConfig);
    for (const char* name : { "config.ini", "video.ini", "ocrconfig.ini" })
        EXPECT_TRUE(QFile::exists(home.file(name))) << name;
}

TEST(Config, TheNameTablesMatchTheirEnumerations)
{
    EXPECT_STREQ(CaptureResolutionNames[crNone], "Not Use");
    EXPECT_STREQ(CaptureResolutionNames[cr1600x1200], "1600X1200");
    // RecordResolutionNames starts at RecordResolutionFirst, so its index is the enum value minus
    // that offset.
    EXPECT_STREQ(RecordResolutionNames[cr800x600 - RecordResolutionFirst], "800X600");
    EXPECT_STREQ(RotateValueNames[rvRotate180], "180");
    EXPECT_EQ(RotationAngles[rvRotate270], 270);
}
