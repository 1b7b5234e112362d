// Text recognition of the whole live picture: the still it is made from, what its message names,
// and what the window does with a still asked for while the reader runs.
#include "video/u_video.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "support/FakeReader.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/FakeCaptureLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// never equals expected non-empty content.
QByteArray bytesOf(const QString& AFile)
{
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts with a playing 640x480 MJPEG "Doc Cam" from FakeCaptureLayer, with both save
// folders inside the temporary home. Message boxes and the clipboard are doubles whose records the
// tests read.
class WholePictureOCR : public testing::Test {
protected:
    void SetUp() override
    {
        u_Config::Initialization();
        u_Language::Initialization();
        // OCR stills are expected under BoardSavePath, not SavePath, so the two folders are kept
        // apart to tell them apart.
        Config->DefaultConfig.SavePath = home.file("shots");
        Config->DefaultConfig.BoardSavePath = home.file("board");
        // crNone keeps a still at the running 640x480, the size Feed supplies.
        Config->DefaultConfig.SaveResolution = crNone;
        camera.Video.push_back({ "Doc Cam", { Mjpg(640, 480) } });
        form = ui::Form::create<TVideoForm>(std::make_unique<FakeCaptureLayer>(camera));
        form->DSVideo()->SetCurrentVideoDevice("Doc Cam");
        form->OpenVideoWith("Doc Cam", form->DSVideo()->GetLFbySF("640X480"));
        // An assertion in SetUp ends the test at once, so no test runs without a playing camera.
        ASSERT_TRUE(form->DSVideo()->IsPlaying());
    }
    void TearDown() override
    {
        form->CancelStillShot();
        form.reset();
        u_Language::Finalization();
        u_Config::Finalization();
    }
    // One light-grey 640x480 frame is pushed from another thread, as a capture thread would
    // deliver it. The join makes Feed return only after FeedFrame has finished.
    void Feed() { std::thread([this] { FeedFrame(camera, qRgb(240, 240, 240), 640, 480); }).join(); }
    // An OCR button of the sub-tool the toolbar shows for the whole picture.
    void Press(TvxBitmapStateButton* AButton)
    {
        // The frame is fed after the click, so a still asked for by the click has a frame to be
        // taken from.
        form->pnlOCRSub->setTag(0);
        form->pnlOCRSub->setVisible(true);
        form->ToolButtonClick(AButton);
        Feed();
    }
    // The picture the reader was given, from its log.
    QString ReadersPicture() const
    {
        // The first log line starting with "arg3=" holds the picture path; mid(5) drops those five
        // characters. An empty string comes back when the reader logged no such line.
        for (const QString& line : FakeReaderEnvironment::logLines(log))
            if (line.startsWith("arg3="))
                return line.mid(5);
        return {};
    }

    TempHome home;
    QString log = home.file("reader.log");
    ui::MessageBoxDouble boxes;
    ui::ClipboardDouble clipboard;
    FakeCaptureLayer::State camera;
    ui::FormPtr<TVideoForm> form;
};

TEST_F(WholePictureOCR, TheMessageNamesTheStillAndTheDocumentLiesBesideIt)
{
    FakeReaderEnvironment reader(log);
    Press(form->vxBtnPDF);
    // Every later check needs the first message box, so the test stops if none appears.
    ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    const QString still = ReadersPicture();
    ASSERT_TRUE(still.endsWith(".JPG")) << still.toStdString();
    EXPECT_TRUE(still.startsWith(home.file("board") + "/"));
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Information);
    // The message is exactly Saved As and the quoted still path; for example, a still at
    // board/X.JPG gives Saved As "board/X.JPG".
    EXPECT_EQ(boxes.shown[0].text, "Saved As \"" + still + "\"");
    EXPECT_TRUE(QFileInfo(still).isFile());
    EXPECT_TRUE(QFileInfo(TOCRReader::ResultFileName(still, ocrPDF)).isFile());
}

TEST_F(WholePictureOCR, ABlankPictureMakesNoEmptyDocumentAndSaysSo)
{
    FakeReaderEnvironment reader(log);
    // The reader returns only a space and a newline, which must count as no text.
    reader.setText(QStringLiteral(" \n"));
    Press(form->vxBtnText);
    ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxes.shown[0].text, Language->UserMessage().OCRNoText);
    EXPECT_FALSE(boxes.shown[0].text.startsWith("Saved As"));
    // No result file may stand beside the still when no text was found.
    EXPECT_FALSE(QFileInfo::exists(TOCRReader::ResultFileName(ReadersPicture(), ocrText)));
}

TEST_F(WholePictureOCR, AStillAskedForWhileTheReaderRunsTouchesNoOtherPicture)
{
    FakeReaderEnvironment reader(log);
    reader.setText(QStringLiteral("page text"));
    const QString gate = home.file("gate");
    // The gate file is made only at the end of the watch's one active tick, so the reader is still
    // running while the checks below are made.
    reader.setGate(gate);
    // While the reader works on the text copy's still: the window refuses a command and another
    // still's completion, and a still is asked for all the same by a path without a guard, under
    // the name of a picture that was there before.
    QString before;
    bool refusedClick = false, refusedCompletion = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The watch acts on one tick only: it waits until the reader runs and does nothing once
        // `before` is set.
        if (!TOCRReader::Running() || !before.isEmpty())
            return;
        form->ToolButtonClick(form->vxBtnPDF);
        refusedClick = !form->OnStillShotCallBack;
        // Both conditions are needed: the completion must be refused and must leave no callback
        // behind.
        refusedCompletion = !form->TakeStillShotCompletion([](TVideoForm*, const QString&) {}) && !form->OnStillShotCallBack;
        // This still is asked for in another folder. Its file is then filled with known bytes, so
        // any later write or removal under that name shows in the final comparison.
        form->StillShot(home.file("other"), false);
        before = form->StillShotFileName();
        QDir().mkpath(QFileInfo(before).path());
        QFile f(before);
        if (f.open(QIODevice::WriteOnly))
            f.write("the teacher's picture");
        f.close();
        QFile(gate).open(QIODevice::WriteOnly);
    });
    // The timer polls every 5 ms, which is often enough to catch the reader while it runs.
    watch.start(5);
    Press(form->vxBtnOCRTextCopy);
    // The copy is finished when the clipboard has received exactly one put and a box has been
    // shown.
    ASSERT_TRUE(pumpUntil([&] { return clipboard.puts == 1 && !boxes.shown.isEmpty(); }));
    watch.stop();
    // If `before` is empty, the reader was never seen running, and the refusal checks below would
    // prove nothing.
    ASSERT_FALSE(before.isEmpty()) << "the reader was seen running";
    EXPECT_TRUE(refusedClick);
    EXPECT_TRUE(refusedCompletion);
    EXPECT_EQ(clipboard.text(), QStringLiteral("page text"));
    // The picture written during the run still holds its own bytes, so the copy's cleanup touched
    // only its own still.
    EXPECT_EQ(bytesOf(before), QByteArray("the teacher's picture"));
    // The still taken for the copy is gone, and only it.
    const QString still = ReadersPicture();
    EXPECT_FALSE(QFileInfo::exists(still));
    // Hidden files are listed too, so a leftover temporary in the still's folder would also fail
    // the check.
    EXPECT_TRUE(QDir(QFileInfo(still).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WholePictureOCR, WithoutTheReaderNoStillIsTakenAndTheUserIsToldSo)
{
    QTemporaryDir nothingInstalled;
    // The install folder is an empty temporary directory, so no reader can be found.
    FakeReaderEnvironment reader(log, "write", nothingInstalled.path());
    for (TvxBitmapStateButton* button : { form->vxBtnPDF, form->vxBtnWord, form->vxBtnText, form->vxBtnOCRTextCopy }) {
        SCOPED_TRACE(button->name().toStdString());
        // Boxes are cleared for each button, so the size check counts only this press.
        boxes.shown.clear();
        Press(button);
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(Language->UserMessage().OCRNoReader)) << boxes.shown[0].text.toStdString();
        EXPECT_FALSE(form->ModeOCR());
        EXPECT_FALSE(form->DSVideo()->SnapShotQueried()) << "no still was asked for";
        // The board folder must not even be created when no still is taken.
        EXPECT_FALSE(QFileInfo::exists(home.file("board"))) << "no still was written";
    }
}

TEST_F(WholePictureOCR, EveryExitOfTheReaderIsToldInItsOwnWords)
{
    const TUserMessage& m = Language->UserMessage();
    const std::pair<QByteArray, QString> cases[] = {
        { "exit:1", m.OCRBadArguments },
        { "exit:2", m.OCRNoPicture },
        { "exit:3", m.OCRCannotWrite },
        { "exit:4", m.OCRNoData },
        { "exit:5", m.OCRFailed },
    };
    // Each exit code of the reader, 1 to 5, must lead to its own message at the start of an error
    // box.
    for (const auto& [mode, text] : cases) {
        SCOPED_TRACE(mode.constData());
        // The reader environment is made inside the loop, so each case has its own exit mode.
        FakeReaderEnvironment reader(log, mode);
        boxes.shown.clear();
        Press(form->vxBtnWord);
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(text)) << boxes.shown[0].text.toStdString();
        // The log is removed so the next case starts with no lines from this one.
        QFile::remove(log);
    }
}

}
