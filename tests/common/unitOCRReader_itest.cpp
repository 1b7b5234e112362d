// The program's runs of the reader beside a run of the built reader that another copy of the
// program starts in the same folder.
#include "common/unitOCRReader.h"
#include "support/FakeReader.h"
#include "support/FileBytes.h"
#include "support/OcrPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ocrtest;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// A reader removes what its killed runs left in its folder. A document this program's reader has
// finished waits under its hidden name until the program gives it its own: another copy's reader
// starting in that folder meanwhile takes it for no leftover, whatever the document is called.
TEST(OCRReaderBesideAnotherCopy, AFinishedDocumentWaitingForItsNameIsLeftAlone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("board"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString other = folder + QStringLiteral("/other.jpg");
    ASSERT_TRUE(textPage({ QStringLiteral("Hello class") }, { 500, 160 }).save(other, "JPG", 95));
    const QString log = dir.filePath(QStringLiteral("reader.log"));
    const QString hold = dir.filePath(QStringLiteral("hold"));

    struct Case {
        const char* what;
        QString picture; // the picture read, for a run beside it
        QString output;  // for a run into a document of its own name; else the one beside the picture
        TOCRType mode;
    };
    const Case cases[] = {
        { "text beside the picture", QStringLiteral("page.jpg"), {}, ocrText },
        { "RTF of a picture whose name has the reader's mark", QStringLiteral("scan.partial-abcdef.jpg"), {}, ocrWord },
        { "PDF of a named book", QStringLiteral("*.jpg"), QStringLiteral("book.partial-abcdef"), ocrPDF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(log);
        QFile::remove(hold);
        const QString picture = folder + QLatin1Char('/') + c.picture;
        if (!c.picture.contains(QLatin1Char('*'))) {
            ASSERT_TRUE(QFile::copy(other, picture));
        }
        FakeReaderEnvironment env(log);
        env.setHold(hold);

        // Once the document is complete under its hidden name, another copy's reader runs.
        int otherCode = -2;
        bool hiddenKept = false;
        QString hidden;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QStringList lines = FakeReaderEnvironment::logLines(log);
            if (lines.size() < 6 || !hidden.isEmpty())
                return;
            const QString written = lines[5].section(QLatin1Char('='), 1);
            if (ReadBytes(written) != "recognised text\n")
                return;
            hidden = written;
            otherCode = runReader({ QStringLiteral("0"), QStringLiteral("2"), other, folder + QStringLiteral("/other.txt") }, 240000);
            hiddenKept = ReadBytes(hidden) == "recognised text\n";
            EXPECT_TRUE(WriteBytes(hold, "go"));
        });
        watch.start(5);
        TOCRReader reader;
        reader.TimeoutMs = 300000;
        const TOCRReaderResult r = c.output.isEmpty() ? reader.Execute(picture, c.mode, ocrEnglish)
                                                      : reader.Run(picture, folder + QLatin1Char('/') + c.output, c.mode, ocrEnglish, folder);
        watch.stop();

        ASSERT_FALSE(hidden.isEmpty()) << "the document was never seen waiting";
        EXPECT_EQ(otherCode, 0);
        EXPECT_TRUE(hiddenKept) << qPrintable(hidden);
        ASSERT_EQ(r.Status, TOCRReaderStatus::Done);
        EXPECT_EQ(ReadBytes(r.ResultFile), QByteArray("recognised text\n"));
        // Nothing hidden is left behind, by either reader.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
        QFile::remove(r.ResultFile);
    }
}
