#include "common/u_SettingsFolder.h"
#include "common/u_Config.h"
#include "common/u_SearchSite.h"
#include "platform/ui/MessageBox.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct SettingsFolder : ::testing::Test {
    void SetUp() override { u_SettingsFolder::ResetForTesting(); }
    void TearDown() override { u_SettingsFolder::ResetForTesting(); }

    // A file where the settings folder's parent should be: nothing can be made below it, not
    // even by the administrator.
    void blockTheFolder()
    {
        QFile f(home.file("blocked"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("VORNVIEW_HOME", home.file("blocked/settings").toUtf8());
    }

    TempHome home;
    ui::MessageBoxDouble boxes;
};

TEST_F(SettingsFolder, AFolderThatCannotBeWrittenIsToldAtStartAndNotAgainAtExit)
{
    blockTheFolder();
    u_SettingsFolder::CheckAtStart();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Warning);
    EXPECT_TRUE(boxes.shown[0].text.contains(home.file("blocked/settings"))) << boxes.shown[0].text.toStdString();

    // The whole run, as the program makes and frees its settings.
    u_Config::Initialization();
    u_SearchSite::Initialization();
    Config->DefaultConfig.ZoomValue = 2.0f;
    u_SearchSite::Finalization();
    u_Config::Finalization();
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(SettingsFolder, AWritableFolderIsNotMentioned)
{
    u_SettingsFolder::CheckAtStart();
    u_Config::Initialization();
    u_Config::Finalization();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SettingsFolder, SettingsThatFailOnlyAtExitAreToldThenOnce)
{
    u_SettingsFolder::CheckAtStart();
    // Something took the files' places while the program ran.
    ASSERT_TRUE(QDir().mkdir(home.file("config.ini")));
    ASSERT_TRUE(QDir().mkdir(home.file("video.ini")));
    u_Config::Initialization();
    u_Config::Finalization();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Warning);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("config.ini"))) << boxes.shown[0].text.toStdString();
}

}
