// The settings units through one program start and end over an empty user folder.
#include <QDir>
#include <gtest/gtest.h>

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "platform/ini/IniFile.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace {

// Starts the units in the order config, language, search site; endProgram ends them in the reverse
// order.
void startProgram()
{
    u_Config::Initialization();
    u_Language::Initialization();
    u_SearchSite::Initialization();
}

void endProgram()
{
    u_SearchSite::Finalization();
    u_Language::Finalization();
    u_Config::Finalization();
}

}

TEST(SettingsStartup, AnEmptyUserFolderEndsWithEveryFileAtItsDefaults)
{
    TempHome home;
    startProgram();
    // Start only reads, so an empty user folder stays empty until the end.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList()) << "nothing is written at start";
    EXPECT_EQ(SearchSite->CurrentValue(), TSearchSite::BuiltInTemplates()[0]);
    endProgram();

    QStringList files = QDir(home.path()).entryList(QDir::Files);
    // Sorted so that the comparison does not depend on the order in which the folder is listed.
    files.sort();
    EXPECT_EQ(files, (QStringList { "SearchSite.lst", "config.ini", "ocrconfig.ini", "video.ini" }));

    const ini::IniFile config(home.file("config.ini"));
    EXPECT_EQ(config.ReadString("SAVE", "RecordResolution", {}), "2");
    EXPECT_EQ(config.ReadString("OTHER", "ZoomValue", {}), "1");
    EXPECT_EQ(config.ReadString("OTHER", "BackgroundColor", {}), "#FFE0E0E0");
    EXPECT_EQ(config.ReadString("SAVE", "Path", {}), home.path() + "/save");

    const QStringList video = QString::fromUtf8(testfiles::ReadBytes(home.file("video.ini"))).split('\n', Qt::SkipEmptyParts);
    // One section header plus ten property lines, each holding -999 since no property was ever
    // set.
    ASSERT_EQ(video.size(), 11);
    EXPECT_EQ(video[0], "[VideoProperty]");
    for (int i = 1; i < video.size(); ++i)
        EXPECT_TRUE(video[i].endsWith("=-999")) << video[i].toStdString();

    const ini::IniFile ocr(home.file("ocrconfig.ini"));
    EXPECT_EQ(ocr.ReadString("OCR", "UseOption", {}), "0");
    EXPECT_EQ(ocr.ReadString("OCR", "Dilate", {}), "1");

    const QStringList sites = QString::fromUtf8(testfiles::ReadBytes(home.file("SearchSite.lst"))).split('\n', Qt::SkipEmptyParts);
    // The default list is written as twelve non-empty lines, with the "!default" marker first and
    // the "!custom" marker at index 6.
    ASSERT_EQ(sites.size(), 12);
    EXPECT_EQ(sites[0], "!default");
    EXPECT_EQ(sites[6], "!custom");
}

TEST(SettingsStartup, SettingsReadAtStartSurviveAnExitWhereOneFileCannotBeWritten)
{
    TempHome home;
    ASSERT_TRUE(testfiles::WriteBytes(home.file("config.ini"), "[OTHER]\nSearchSiteIndex=2\nMine=kept\n"));
    ASSERT_TRUE(testfiles::WriteBytes(home.file("video.ini"), "[VideoProperty]\nBRIGHTNESS=40\n"));
    startProgram();
    EXPECT_EQ(Config->DefaultConfig.SearchSiteIndex, 2);
    // These values come from the hand-written files, not from the defaults.
    EXPECT_EQ(VideoPropertyConfig->PropertyRecord.Brightness, 40);
    // Something takes the place of the OCR settings while the program runs.
    ASSERT_TRUE(QDir().mkdir(home.file("ocrconfig.ini")));
    // With ocrconfig.ini now a folder, that one file cannot be written at the end. The checks
    // below show that the other files are still written and keep what was read at start, including
    // the unknown key "Mine".
    endProgram();

    const ini::IniFile config(home.file("config.ini"));
    EXPECT_EQ(config.ReadInteger("OTHER", "SearchSiteIndex", -1), 2);
    EXPECT_EQ(config.ReadString("OTHER", "Mine", {}), "kept");
    EXPECT_EQ(ini::IniFile(home.file("video.ini")).ReadInteger("VideoProperty", "BRIGHTNESS", 0), 40);
    EXPECT_TRUE(QFile::exists(home.file("SearchSite.lst")));
}
