/*
 * Tests the OCR reader wrapper against a fake reader process whose behaviour each test sets
 * through FakeReaderEnvironment. The fake logs its working folder, its arguments and the hidden
 * file it wrote. The fixture makes a temporary day folder holding one picture, and the tests check
 * what Execute or ReadText did there: the arguments passed, the status derived from the exit code,
 * the document moved in from a hidden name, and that failures leave earlier files intact. Further
 * tests cover text decoding in ReadOCRText, and the rule in SearchAddress and OpenSearch that only
 * web addresses are built and opened.
 */
#include "common/unitOCRReader.h"
#include "common/u_Language.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Process.h"
#include "platform/core/Application.h"
#include "support/FakeReader.h"
#include "support/ProcessGone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing file reads as empty, so a document that was never made simply fails the
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OCRReaderTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so dir exists before the paths built from it.
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("reader.log"));
    QString pictures = dir.filePath(QStringLiteral("day folder"));
    // The picture's name has non-ASCII characters, so paths outside ASCII pass through the
    // arguments and the log.
    QString picture = pictures + QStringLiteral("/14시03분09초.JPG");

    void SetUp() override
    {
        // Runs before each test, so every test starts with a fresh folder holding only the
        // picture.
        ASSERT_TRUE(QDir().mkpath(pictures));
        writeBytes(picture, "jpeg");
    }
};

TEST_F(OCRReaderTest, TheReaderGetsItsArgumentsAndThePicturesFolder)
{
    FakeReaderEnvironment env(log);
    const QString before = QDir::currentPath();
    // Execute must leave the process's working folder unchanged even though the reader itself runs
    // in the picture's folder, as the logged cwd shows.
    const TOCRReaderResult r = TOCRReader().Execute(picture, ocrText, ocrKorean);
    EXPECT_EQ(QDir::currentPath(), before);
    ASSERT_EQ(r.Status, TOCRReaderStatus::Done);
    const QString expectedOut = pictures + QStringLiteral("/14시03분09초.txt");
    EXPECT_EQ(r.ResultFile, expectedOut);
    const QStringList lines = FakeReaderEnvironment::logLines(log);
    // The fake's log has five fixed entries plus a sixth naming the file it wrote.
    ASSERT_EQ(lines.size(), 6);
    // Korean is passed as 48 and the text type as 2, followed by the picture's full path.
    EXPECT_EQ(lines.mid(0, 5), (QStringList {
        QStringLiteral("cwd=") + pictures,
        QStringLiteral("arg0=") + TOCRReader::ProgramPath(),
        QStringLiteral("arg1=48"),
        QStringLiteral("arg2=2"),
        QStringLiteral("arg3=") + picture,
    }));
    // The reader writes a hidden name of its own beside the document, which then takes its name.
    const QFileInfo partial(lines[5].section('=', 1));
    EXPECT_EQ(partial.absolutePath(), pictures);
    EXPECT_TRUE(partial.fileName().startsWith(QLatin1Char('.')));
    EXPECT_EQ(partial.suffix(), QStringLiteral("txt"));
    // The hidden name is gone after the run, and the folder ends with only the picture and the
    // finished document.
    EXPECT_FALSE(partial.exists());
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { QStringLiteral("14시03분09초.JPG"), QStringLiteral("14시03분09초.txt") }));
}

TEST_F(OCRReaderTest, TypeAndLanguageGiveTheirCodesAndExtensions)
{
    struct Case {
        TOCRType mode;
        TOCRLanguage language;
        const char* code;
        const char* type;
        const char* ext;
    };
    // Word gives type 0 and .rtf, PDF gives 1 and .pdf, and text gives 2 and .txt; Korean is code
    // 48 and English 0.
    const Case cases[] = {
        { ocrWord, ocrKorean, "48", "0", ".rtf" },
        { ocrPDF, ocrEnglish, "0", "1", ".pdf" },
        { ocrText, ocrEnglish, "0", "2", ".txt" },
    };
    for (const Case& c : cases) {
        // The log is removed first so the logged arguments come from this run only.
        QFile::remove(log);
        FakeReaderEnvironment env(log);
        const TOCRReaderResult r = TOCRReader().Execute(picture, c.mode, c.language);
        ASSERT_TRUE(r.ok()) << c.ext;
        EXPECT_TRUE(r.ResultFile.endsWith(QLatin1String(c.ext)));
        const QStringList lines = FakeReaderEnvironment::logLines(log);
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[2], QStringLiteral("arg1=") + QLatin1String(c.code));
        EXPECT_EQ(lines[3], QStringLiteral("arg2=") + QLatin1String(c.type));
    }
}

TEST_F(OCRReaderTest, OnlyAFinishedRunWithExitZeroAndADocumentCounts)
{
    struct Case {
        QByteArray mode;
        bool oldBefore;
        TOCRReaderStatus status;
    };
    // Each fake behaviour runs with and without an older document at the target name. Only a run
    // that writes and exits cleanly gives Done, and only then is the older text replaced.
    const Case cases[] = {
        { "write", false, TOCRReaderStatus::Done },
        { "write", true, TOCRReaderStatus::Done },
        { "none", false, TOCRReaderStatus::Failed },
        { "none", true, TOCRReaderStatus::Failed },
        { "fail", false, TOCRReaderStatus::BadArguments },
        { "fail", true, TOCRReaderStatus::BadArguments },
    };
    // The target name depends only on the picture and the type, so the same path is checked in
    // every case.
    const QString out = TOCRReader::ResultFileName(picture, ocrText);
    for (const Case& c : cases) {
        FakeReaderEnvironment env(log, c.mode);
        QFile::remove(out);
        if (c.oldBefore)
            writeBytes(out, "text from yesterday");
        const TOCRReaderResult r = TOCRReader().Execute(picture, ocrText, ocrKorean);
        EXPECT_EQ(r.Status, c.status) << c.mode.constData() << c.oldBefore;
        if (c.status == TOCRReaderStatus::Done) {
            EXPECT_EQ(readBytes(out), QByteArray("recognised text\n"));
        } else {
            EXPECT_TRUE(r.ResultFile.isEmpty());
            // A failed run leaves the document as it was before: none, or yesterday's whole.
            EXPECT_EQ(QFile::exists(out), c.oldBefore) << c.mode.constData();
            if (c.oldBefore) {
                EXPECT_EQ(readBytes(out), QByteArray("text from yesterday"));
            }
            EXPECT_FALSE(TOCRReader::FailureText(r).isEmpty());
        }
        // Half a document is left nowhere.
        EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), 1 + qsizetype(QFile::exists(out))) << c.mode.constData();
    }
}

TEST_F(OCRReaderTest, EveryExitCodeHasItsOwnStatusAndMessage)
{
    struct Case {
        QByteArray mode;
        TOCRReaderStatus status;
    };
    // Exit codes 1 to 4 each have their own status, 126 and 127 both map to NotStarted, and any
    // other code, or a run that writes nothing, is Failed.
    const Case cases[] = {
        { "exit:1", TOCRReaderStatus::BadArguments },
        { "exit:2", TOCRReaderStatus::NoPicture },
        { "exit:3", TOCRReaderStatus::CannotWrite },
        { "exit:4", TOCRReaderStatus::NoRecognitionData },
        // The reader there, but not the engine it starts: a broken reader, not missing data.
        { "exit:126", TOCRReaderStatus::NotStarted },
        { "exit:127", TOCRReaderStatus::NotStarted },
        { "exit:9", TOCRReaderStatus::Failed },
        { "none", TOCRReaderStatus::Failed },
    };
    // Messages are collected per status so the test can check that codes sharing a status share
    // one message, and that different statuses never share one.
    std::map<TOCRReaderStatus, QSet<QString>> texts;
    for (const Case& c : cases) {
        FakeReaderEnvironment env(log, c.mode);
        const TOCRReaderResult r = TOCRReader().Execute(picture, ocrPDF, ocrKorean);
        EXPECT_EQ(r.Status, c.status) << c.mode.constData();
        // Output names the intended document even when no document was made.
        EXPECT_EQ(r.Output, TOCRReader::ResultFileName(picture, ocrPDF));
        const QString text = TOCRReader::FailureText(r);
        EXPECT_FALSE(text.isEmpty()) << c.mode.constData();
        texts[r.Status] << text;
    }
    // Each status says its own thing, the same for all its exit codes.
    QSet<QString> all;
    for (const auto& [status, said] : texts) {
        EXPECT_EQ(said.size(), 1) << int(status);
        all += said;
    }
    // If two statuses gave the same text, the union would be smaller than the number of statuses.
    EXPECT_EQ(all.size(), qsizetype(texts.size()));
    // The document that could not be written is named.
    ASSERT_EQ(texts[TOCRReaderStatus::CannotWrite].size(), 1);
    // The CannotWrite message must include the document's path.
    EXPECT_TRUE(texts[TOCRReaderStatus::CannotWrite].begin()->contains(TOCRReader::ResultFileName(picture, ocrPDF)));
}

TEST_F(OCRReaderTest, AFolderOfTheDocumentsNameIsNeverReplaced)
{
    FakeReaderEnvironment env(log);
    const QString inside = TOCRReader::ResultFileName(picture, ocrPDF) + QStringLiteral("/inside");
    ASSERT_TRUE(QDir().mkpath(inside));
    // A directory at the document's name gives CannotWrite before any reader runs, as the absent
    // log shows, and the directory keeps its content.
    const TOCRReaderResult r = TOCRReader().Execute(picture, ocrPDF, ocrKorean);
    EXPECT_EQ(r.Status, TOCRReaderStatus::CannotWrite);
    EXPECT_FALSE(QFile::exists(log)) << "nothing may run";
    EXPECT_TRUE(QFileInfo(inside).isDir());
}

TEST_F(OCRReaderTest, TheTextOfAPictureLeavesNoFileAndTouchesNoOther)
{
    FakeReaderEnvironment env(log);
    // ReadText returns the recognised text in the result instead of in a file. A file already at
    // the document's name keeps its content and no new file appears, so the folder still holds two
    // entries.
    env.setText(QStringLiteral("두 낱말\n"));
    // The teacher's own notes happen to carry the picture's name.
    const QString notes = TOCRReader::ResultFileName(picture, ocrText);
    writeBytes(notes, "my notes");
    const TOCRReaderResult r = TOCRReader().ReadText(picture, ocrKorean);
    ASSERT_EQ(r.Status, TOCRReaderStatus::Done);
    EXPECT_EQ(r.Text, QStringLiteral("두 낱말\n"));
    EXPECT_TRUE(r.ResultFile.isEmpty());
    EXPECT_EQ(readBytes(notes), QByteArray("my notes"));
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(OCRReaderTest, APageWithoutTextMakesNoDocument)
{
    struct Case {
        TOCRType mode;
        QString text;
        TOCRReaderStatus status;
    };
    const QString rtfHead = QStringLiteral("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0\\fnil\\fcharset129 NanumGothic;}}\n\\viewkind4\\pard\\f0\\fs22\n");
    // Text that is only whitespace counts as no text, and so does RTF whose body holds only
    // control words, a group, a space escape and a tab. A letter, a Unicode escape or a hex escape
    // counts as text. An empty PDF or RTF is Failed rather than NoText.
    const Case cases[] = {
        { ocrText, QString(), TOCRReaderStatus::NoText },
        { ocrText, QStringLiteral(" \n\f\n"), TOCRReaderStatus::NoText },
        { ocrWord, rtfHead + QStringLiteral("\\par\n}\n"), TOCRReaderStatus::NoText },
        { ocrWord, rtfHead + QStringLiteral("{\\*\\generator Reader;}\\u32?\\tab\\par\n}\n"), TOCRReaderStatus::NoText },
        { ocrWord, rtfHead + QStringLiteral("Two words\\par\n}\n"), TOCRReaderStatus::Done },
        { ocrWord, rtfHead + QStringLiteral("\\u47928?\\par\n}\n"), TOCRReaderStatus::Done },
        { ocrWord, rtfHead + QStringLiteral("\\'e9\\par\n}\n"), TOCRReaderStatus::Done },
        { ocrPDF, QString(), TOCRReaderStatus::Failed }, // a PDF or RTF of no bytes is no document
        { ocrWord, QString(), TOCRReaderStatus::Failed },
    };
    for (const Case& c : cases) {
        const QString document = TOCRReader::ResultFileName(picture, c.mode);
        // All three possible documents are cleared so the entry count reflects only this case.
        for (TOCRType type : { ocrWord, ocrPDF, ocrText })
            QFile::remove(TOCRReader::ResultFileName(picture, type));
        FakeReaderEnvironment env(log);
        env.setText(c.text);
        const TOCRReaderResult r = TOCRReader().Execute(picture, c.mode, ocrEnglish);
        const bool made = c.status == TOCRReaderStatus::Done;
        EXPECT_EQ(r.Status, c.status) << c.text.toStdString();
        EXPECT_EQ(QFile::exists(document), made) << c.text.toStdString();
        EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), made ? 2 : 1) << c.text.toStdString();
        if (c.mode == ocrText) {
            const TOCRReaderResult t = TOCRReader().ReadText(picture, ocrEnglish);
            EXPECT_EQ(t.Status, TOCRReaderStatus::NoText);
            // The expected message is taken from a language built from an empty ini path, so the
            // test compares against the built-in wording.
            const TLanguage builtIn { ini::IniFile(QString()) };
            EXPECT_EQ(TOCRReader::FailureText(t), builtIn.UserMessage().OCRNoText);
        }
    }
}

TEST_F(OCRReaderTest, ARunIsKnownToBeUnderWayUntilItEnds)
{
    FakeReaderEnvironment env(log);
    const QString gate = dir.filePath(QStringLiteral("gate"));
    env.setGate(gate);
    bool seenRunning = false;
    QTimer watch;
    // This timer can fire only while Execute keeps the event loop turning; it writes the gate file
    // only after Running() has reported true.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!TOCRReader::Running())
            return;
        seenRunning = true;
        writeBytes(gate, "go");
    });
    watch.start(5);
    EXPECT_FALSE(TOCRReader::Running());
    const TOCRReaderResult r = TOCRReader().Execute(picture, ocrText, ocrKorean);
    watch.stop();
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(seenRunning);
    EXPECT_FALSE(TOCRReader::Running());
}

TEST_F(OCRReaderTest, AHungReaderIsEndedAtTheTimeOut)
{
    FakeReaderEnvironment env(log, "hang");
    TOCRReader reader;
    // With a 300 ms timeout, the hung fake must be ended well within 10 s, with its process gone
    // and no document left.
    reader.TimeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const TOCRReaderResult r = reader.Execute(picture, ocrText, ocrKorean);
    EXPECT_EQ(r.Status, TOCRReaderStatus::TimedOut);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(processWithArgumentAlive(picture)) << "the hung reader must be ended";
    EXPECT_FALSE(QFile::exists(TOCRReader::ResultFileName(picture, ocrText)));
}

TEST_F(OCRReaderTest, AReaderStillRunningWhenTheProgramEndsIsEndedWithIt)
{
    FakeReaderEnvironment env(log, "hang");
    // Terminating the application 200 ms in must cancel the run; the flag is reset afterwards so
    // later tests run normally.
    QTimer::singleShot(200, [] { core::Application::terminate(); });
    QElapsedTimer clock;
    clock.start();
    const TOCRReaderResult r = TOCRReader().Execute(picture, ocrPDF, ocrKorean);
    core::Application::resetTerminated();
    EXPECT_EQ(r.Status, TOCRReaderStatus::Cancelled);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(processWithArgumentAlive(picture)) << "no reader may outlive the program";
    EXPECT_FALSE(QFile::exists(TOCRReader::ResultFileName(picture, ocrPDF)));
}

TEST_F(OCRReaderTest, NoExecutableReaderStartsNothing)
{
    QTemporaryDir programFiles;
    ASSERT_TRUE(QDir().mkpath(programFiles.filePath(QStringLiteral("Zerith/OCR"))));
    // The program folder exists but holds no reader, so NoReader is expected.
    FakeReaderEnvironment env(log, "write", programFiles.path());
    EXPECT_EQ(TOCRReader().Execute(picture, ocrText, ocrKorean).Status, TOCRReaderStatus::NoReader);
    // A reader file that may not be run is no reader either.
    writeBytes(programFiles.filePath(QStringLiteral("Zerith/OCR/Reader")), "#!/bin/sh\nexit 0\n");
    // The launcher double records launches. A reader file written without execute permission must
    // also give NoReader, with no launch at all.
    sys::ProcessLauncherDouble launcher;
    EXPECT_EQ(TOCRReader().Execute(picture, ocrText, ocrKorean).Status, TOCRReaderStatus::NoReader);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST(OCRTextTest, EncodingsAndLineBreaksAreRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    const QString korean = QStringLiteral("문자 인식");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // Builds the UTF-16 bytes by hand after the byte order mark: low byte first for little-endian,
    // high byte first for big-endian.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : korean + QStringLiteral("\r\nok"))
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : korean)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    // CRLF becomes LF and a leading UTF-8 mark is dropped; the big-endian case has no line break
    // to convert.
    const Case cases[] = {
        { "utf-8", korean.toUtf8() + "\nok\n", korean + QStringLiteral("\nok\n") },
        { "utf-8 with mark", QByteArray("\xEF\xBB\xBF") + korean.toUtf8(), korean },
        { "utf-16le", utf16le, korean + QStringLiteral("\nok") },
        { "utf-16be", utf16be, korean },
        { "crlf", "a\r\nb\r\n", QStringLiteral("a\nb\n") },
    };
    for (const Case& c : cases) {
        writeBytes(file, c.bytes);
        EXPECT_EQ(ReadOCRText(file), c.text) << c.name;
    }
    // A missing file reads as empty text.
    EXPECT_TRUE(ReadOCRText(dir.filePath(QStringLiteral("missing.txt"))).isEmpty());
}

TEST(SearchAddressTest, TextIsCollapsedAndEncodedIntoTheTemplate)
{
    const QString google = QStringLiteral("https://www.google.com/search?q=<#KEYWORD#>");
    struct Case {
        QString templ;
        QString text;
        QString address;
    };
    // Whitespace runs, line breaks included, collapse to one space and the ends are trimmed before
    // percent-encoding, so spaces become %20. Every <#KEYWORD#> is replaced. Blank text, an empty
    // template, and templates that are not http or https all give an empty address.
    const Case cases[] = {
        { google, QStringLiteral("  문자 인식\n"), QStringLiteral("https://www.google.com/search?q=%EB%AC%B8%EC%9E%90%20%EC%9D%B8%EC%8B%9D") },
        { google, QStringLiteral("a&b #c"), QStringLiteral("https://www.google.com/search?q=a%26b%20%23c") },
        { google, QStringLiteral("two\r\n\twords"), QStringLiteral("https://www.google.com/search?q=two%20words") },
        { QStringLiteral("http://x.org/?a=<#KEYWORD#>&b=<#KEYWORD#>"), QStringLiteral("k"), QStringLiteral("http://x.org/?a=k&b=k") },
        { google, QStringLiteral(" \n\t "), QString() },
        { QString(), QStringLiteral("text"), QString() },
        { QStringLiteral("file:///etc/<#KEYWORD#>"), QStringLiteral("passwd"), QString() },
        { QStringLiteral("javascript:alert('<#KEYWORD#>')"), QStringLiteral("x"), QString() },
        { QStringLiteral("/usr/bin/<#KEYWORD#>"), QStringLiteral("x"), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchAddress(c.templ, c.text), c.address) << c.templ.toStdString() << " / " << c.text.toStdString();
}

TEST(SearchAddressTest, OnlyWebPagesAreOpened)
{
    sys::ProcessLauncherDouble launcher;
    // A web template opens through xdg-open with the encoded address as its only argument. A file
    // template or empty text returns false and launches nothing, so the call count stays at one.
    EXPECT_TRUE(OpenSearch(QStringLiteral("https://search.example/?q=<#KEYWORD#>"), QStringLiteral("  문자 인식\n")));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.calls[0].request.arguments,
        QStringList { QStringLiteral("https://search.example/?q=%EB%AC%B8%EC%9E%90%20%EC%9D%B8%EC%8B%9D") });
    EXPECT_FALSE(OpenSearch(QStringLiteral("file:///tmp/<#KEYWORD#>"), QStringLiteral("x")));
    EXPECT_FALSE(OpenSearch(QStringLiteral("https://search.example/?q=<#KEYWORD#>"), QString()));
    EXPECT_EQ(launcher.calls.size(), 1u);
}

}
