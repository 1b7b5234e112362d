#include "ClipboardCheck.h"
#include "platform/sys/Process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// The X clipboard is the display's: a second program reads what this one put there.
TEST(Clipboard, PictureAndTextRoundTripOnTheDisplay)
{
    expectClipboardRoundTrip();
}

namespace {
const char* const kReaderEnv = "VORNVIEW_CLIPBOARD_READER_OUT";
}

// Runs only as the second program started below: writes what it finds on the clipboard.
TEST(Clipboard, ReaderSide)
{
    const QString out = qEnvironmentVariable(kReaderEnv);
    if (out.isEmpty())
        GTEST_SKIP() << "runs only when started by the round trip through another program";
    const QImage picture = ui::Clipboard::picture();
    if (!picture.isNull())
        picture.save(out + QStringLiteral(".png"));
    QFile text(out + QStringLiteral(".txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(ui::Clipboard::text().toUtf8());
}

TEST(Clipboard, AnotherProgramPastesWhatWasCopied)
{
    if (!qEnvironmentVariable(kReaderEnv).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    const auto readInOtherProgram = [&](const QString& name) {
        const QString out = dir.filePath(name);
        qputenv(kReaderEnv, out.toUtf8());
        // Pumping: this program must answer the other's request for the clipboard's contents.
        const auto run = sys::RunProgram({ QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=Clipboard.ReaderSide") } },
            sys::ProcessWait::PumpMessages, 20000);
        qunsetenv(kReaderEnv);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        return out;
    };

    const QImage picture = clipboardTestPicture();
    ui::Clipboard::setPicture(picture);
    const QString pictureOut = readInOtherProgram(QStringLiteral("picture"));
    expectSamePicture(QImage(pictureOut + QStringLiteral(".png")), picture);

    const QString text = QStringLiteral("한국어 and English");
    ui::Clipboard::setText(text);
    QFile got(readInOtherProgram(QStringLiteral("text")) + QStringLiteral(".txt"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(got.readAll()), text);
}
