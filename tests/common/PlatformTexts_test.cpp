/*
 * Checks which language the platform layer's user-facing messages come out in. Each helper
 * provokes one message and returns its text: a refused shell open, an unknown image type, the save
 * dialog's overwrite question, a camera format refusal and an unknown exception. The case table
 * pairs each message with its Korean and English wording. The tests run the table with a
 * Korean-only Language.ini loaded, with the shipped English pack loaded, and after the table is
 * finalized. The last test checks every platform text index directly.
 */
#include "common/u_Language.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/capture/Device.h"
#include "platform/capture/Pipeline.h"
#include "platform/core/Guard.h"
#include "platform/core/Texts.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace {

QString shippedPack()
{
    return qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + "/resources/shipped/Language.ini";
}

// Loads the table as the program does at start, from the given file in the user folder.
class LoadedTable {
public:
    // The file must be written before Initialization reads it. The destructor's Finalization
    // unloads the table again, so one test's language does not carry into the next.
    explicit LoadedTable(const QByteArray& languageIni)
    {
        EXPECT_TRUE(testfiles::WriteBytes(m_home.file("Language.ini"), languageIni));
        u_Language::Initialization();
    }
    ~LoadedTable() { u_Language::Finalization(); }

private:
    TempHome m_home;
};

QString shellRefusal(const QString& target, bool pageOnly)
{
    QString told;
    // The handler captures `told` by reference, so it is cleared before returning; otherwise a
    // later refusal would write into a finished local.
    sys::setOpenFailureHandler([&told](const QString& m) { told = m; });
    pageOnly ? sys::ShellOpenPage(target) : sys::ShellOpen(target);
    sys::setOpenFailureHandler({});
    return told;
}

QString pictureSaveFailure()
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString why;
    // The ".xyz" suffix names no known image type, so the write fails and fills `why`.
    EXPECT_FALSE(gfx::writeImageFile(image, dir.filePath("picture.xyz"), gfx::kJpegFileQuality, &why));
    return why;
}

QString overwriteQuestion()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("board.jpg");
    EXPECT_TRUE(testfiles::WriteBytes(existing, "x"));
    ui::MessageBoxDouble boxes;
    boxes.answer = ui::MessageAnswer::No;
    // The handler returns an existing file as the chosen name, which makes the dialog ask whether
    // to replace it; answering No leaves the file as it is.
    ui::SaveFileDialog::setHandler([&existing](const ui::SaveFileOptions&) { return existing; });
    ui::SaveFileDialog::execute(nullptr, ui::SaveFileOptions {});
    ui::SaveFileDialog::setHandler({});
    // The temporary path differs on every run, so it is replaced by "F" to compare against fixed
    // wording.
    return boxes.shown.isEmpty() ? QString() : boxes.shown.front().text.replace(existing, "F");
}

// YUYV is not MJPG, so start must refuse it, and errorText gives the wording of the refusal.
QString cameraFormatRefusal()
{
    capture::VideoDevice camera;
    camera.name = "Cam";
    camera.node = "/dev/video9";
    capture::VideoFormat yuyv;
    yuyv.fourcc = capture::FourccYUYV;
    yuyv.width = 640;
    yuyv.height = 480;
    capture::Pipeline pipeline;
    EXPECT_FALSE(pipeline.start(camera, yuyv));
    return pipeline.errorText();
}

QString unknownExceptionReport()
{
    ui::MessageBoxDouble boxes;
    core::reportUnknownException();
    return boxes.shown.isEmpty() ? QString() : boxes.shown.front().text;
}

struct Case {
    const char* what;
    std::function<QString()> told;
    QString korean;
    QString english;
};

const std::vector<Case>& cases()
{
    // The table is built once, but each lambda runs its helper anew on every call, so each test
    // sees the messages under its own table.
    static const std::vector<Case> all = {
        { "shell open of a missing file", [] { return shellRefusal("/no/such/file.pdf", false); },
            QString::fromUtf8("\"/no/such/file.pdf\"을(를) 열 수 없습니다: 그런 이름의 폴더나 파일이 없습니다."),
            "\"/no/such/file.pdf\" cannot be opened: no folder or file of that name exists." },
        { "page open of a folder", [] { return shellRefusal("/tmp", true); },
            QString::fromUtf8("\"/tmp\"을(를) 열 수 없습니다: 웹 페이지나 이메일 주소가 아닙니다."),
            "\"/tmp\" cannot be opened: it is not a web page or an e-mail address." },
        { "shell open of nothing", [] { return shellRefusal("  ", false); },
            QString::fromUtf8("열 것이 없습니다: 페이지, 폴더, 파일 중 어느 것도 정해지지 않았습니다."),
            "There is nothing to open: no page, folder or file is set." },
        { "picture saved with an unknown type", pictureSaveFailure, QString::fromUtf8("알 수 없는 파일 형식입니다."),
            "The file type is not known." },
        { "save dialog's overwrite question", overwriteQuestion, QString::fromUtf8("F 파일이 이미 있습니다.\n바꾸시겠습니까?"),
            "F already exists.\nDo you want to replace it?" },
        { "camera format that is not MJPG", cameraFormatRefusal,
            QString::fromUtf8("카메라 형식 YUYV 640x480은(는) MJPG가 아닙니다."), "The camera format YUYV 640x480 is not MJPG." },
        { "unknown exception", unknownExceptionReport, QString::fromUtf8("알 수 없는 예외."), "Unknown exception." },
    };
    return all;
}

}

TEST(PlatformTexts, WithoutTheTextsInLanguageIniThePlatformSpeaksKorean)
{
    // This file names Korean but carries no platform texts, so the table's Korean defaults are
    // used.
    LoadedTable table("[COMMON]\nLanguage=Korean\n");
    for (const Case& c : cases())
        EXPECT_EQ(c.told().toStdString(), c.korean.toStdString()) << c.what;
}

TEST(PlatformTexts, WithTheShippedEnglishPackThePlatformSpeaksEnglish)
{
    QFile pack(shippedPack());
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly)) << shippedPack().toStdString();
    LoadedTable table(pack.readAll());
    for (const Case& c : cases())
        EXPECT_EQ(c.told().toStdString(), c.english.toStdString()) << c.what;
}

TEST(PlatformTexts, AfterTheTableIsGoneThePlatformFallsBackToItsOwnEnglish)
{
    {
        // The table is finalized at the closing brace, before the cases run.
        LoadedTable table("[COMMON]\nLanguage=Korean\n");
    }
    for (const Case& c : cases())
        EXPECT_EQ(c.told().toStdString(), c.english.toStdString()) << c.what;
}

// Every sentence of the platform has a key of its own in the table, with a Korean default, and
// the English pack says what the platform's own fallback says.
TEST(PlatformTexts, EveryPlatformTextHasAKoreanDefaultAndTheShippedEnglish)
{
    QTemporaryDir none;
    // Pointed at an empty folder, TLanguage has only its built-in defaults.
    const TLanguage builtIn(none.path() + "/", none.path() + "/");
    const TLanguage english { ini::IniFile(shippedPack()) };
    for (int i = 0; i < core::TextCount; ++i) {
        const QString korean = builtIn.UserMessage().Platform[i];
        // The range U+AC00 to U+D7A3 is the Hangul syllable block, so each default must hold at
        // least one Korean syllable.
        EXPECT_TRUE(korean.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7A3}]")))) << i << ": " << korean.toStdString();
        // The shipped pack's entry must equal core::builtInText for the same index, so the English
        // pack and the platform's fallback say the same thing.
        EXPECT_EQ(english.UserMessage().Platform[i], core::builtInText(static_cast<core::Text>(i))) << i;
    }
}
