// The OCR reader program as its callers use it: arguments, exit codes, the document and nothing
// else left behind.
#include "EngineEnvironment.h"
#include "support/CameraPages.h"
#include "support/OcrPages.h"
#include "support/ReadingPassages.h"
#include "platform/capture/BuiltInCamera.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ocrtest;

namespace {

const QStringList kMixedLines = {
    QStringLiteral("The teacher reads the first page aloud"),
    QStringLiteral("오늘은 날씨가 맑고 바람이 시원합니다"),
    QStringLiteral("Students write their answers in the notebook"),
    QStringLiteral("우리 반 학생들은 책을 읽습니다"),
};

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Text of an RTF document: escapes decoded, paragraphs as new lines, the font table left out.
QString rtfText(const QByteArray& rtf)
{
    QString out;
    int depth = 0, skipDepth = -1;
    for (qsizetype i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth, ++i;
            if (rtf.mid(i, 9) == "\\fonttbl{" || rtf.mid(i, 8) == "\\fonttbl")
                skipDepth = depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth, ++i;
            continue;
        }
        if (c == '\\') {
            const char n = i + 1 < rtf.size() ? rtf[i + 1] : 0;
            if (n == '\\' || n == '{' || n == '}') {
                if (skipDepth < 0)
                    out += QLatin1Char(n);
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
                ++k;
            while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
                ++k;
            const int number = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            if (skipDepth < 0) {
                if (word == "u") {
                    out += QChar(char16_t(uint16_t(int16_t(number))));
                    if (k < rtf.size() && rtf[k] == '?')
                        ++k; // the one replacement character for readers without Unicode
                } else if (word == "par") {
                    out += QLatin1Char('\n');
                } else if (word == "page") {
                    out += QLatin1Char('\f');
                } else if (word == "tab") {
                    out += QLatin1Char('\t');
                }
            }
            i = k;
            continue;
        }
        if (c != '\n' && c != '\r' && skipDepth < 0)
            out += QLatin1Char(c);
        ++i;
    }
    return out;
}

QStringList leftovers(const QString& folder, const QStringList& keep)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& k : keep)
        names.removeAll(k);
    return names;
}

QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

QString normalised(const QString& text)
{
    return wordsOf(text).join(QLatin1Char(' '));
}

// A page that takes a few seconds to read.
QString longPage(const QString& folder)
{
    QStringList many;
    for (int i = 0; i < 16; ++i)
        many += QStringLiteral("Line %1 of a long page that takes a while to read").arg(i);
    const QString page = folder + QStringLiteral("/long.jpg");
    return textPage(many, { 2048, 1536 }, 40).save(page, "JPG", 90) ? page : QString();
}

// Waits until the running reader has its temporary document beside the output (a file not among
// `known`) and gives its name; empty when the reader ended first.
QString waitForPartial(QProcess& p, const QString& folder, const QStringList& known)
{
    for (int i = 0; i < 6000 && p.state() == QProcess::Running; ++i) {
        const QStringList added = leftovers(folder, known);
        if (!added.isEmpty())
            return added.first();
        QThread::msleep(10);
    }
    return {};
}

// The kind of thing at a path, without following a link: 'f' file, 'd' folder, 'p' pipe, 'l' link.
char kindAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return '-';
    return S_ISREG(st.st_mode) ? 'f' : S_ISDIR(st.st_mode) ? 'd' : S_ISFIFO(st.st_mode) ? 'p' : S_ISLNK(st.st_mode) ? 'l' : '?';
}

}

TEST(Reader, ExitCodesAndNoDocumentAfterFailure)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(textPage({ QStringLiteral("Hello class") }, { 500, 160 }).save(page, "JPG", 95));
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    const QString unwritable = dir.filePath(QStringLiteral("no such folder/out"));

    struct Case {
        const char* language;
        const char* type;
        enum { Good, MissingInput, UnwritableOutput } input;
        int code;
    };
    std::vector<Case> cases;
    for (const char* language : { "48", "0", "1", "x", "" }) {
        const bool goodLanguage = QByteArray(language) == "48" || QByteArray(language) == "0";
        for (const char* type : { "0", "1", "2", "3", "-1" }) {
            const bool goodType = QByteArray(type).toInt() >= 0 && QByteArray(type).toInt() <= 2;
            const bool good = goodLanguage && goodType;
            cases.push_back({ language, type, Case::Good, good ? 0 : 1 });
            cases.push_back({ language, type, Case::MissingInput, good ? 2 : 1 });
            cases.push_back({ language, type, Case::UnwritableOutput, good ? 3 : 1 });
        }
    }
    int n = 0;
    for (const Case& c : cases) {
        const QString out = c.input == Case::UnwritableOutput ? unwritable : dir.filePath(QStringLiteral("out%1").arg(n++));
        const QString in = c.input == Case::MissingInput ? missing : page;
        const int code = runReader({ QString::fromLatin1(c.language), QString::fromLatin1(c.type), in, out });
        const QString what = QStringLiteral("%1 %2 input %3").arg(c.language, c.type).arg(int(c.input));
        EXPECT_EQ(code, c.code) << qPrintable(what);
        EXPECT_EQ(QFile::exists(out), c.code == 0) << qPrintable(what);
        if (c.code == 0)
            QFile::remove(out);
        EXPECT_EQ(leftovers(dir.path(), { QStringLiteral("page.jpg") }), QStringList()) << qPrintable(what);
    }
    // A wrong number of arguments is refused the same way.
    EXPECT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), page }), 1);
    // A pattern that matches nothing is a missing input.
    EXPECT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), dir.filePath(QStringLiteral("*.png")), dir.filePath(QStringLiteral("o.txt")) }), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("o.txt"))));
}

// Reader only starts the engine beside it; without one it reads nothing and writes nothing: a missing
// engine is told as missing data are (4), one that is there but does not start as a shell would (126).
TEST(Reader, WithoutARunnableEngineFailsAndWritesNothing)
{
    struct Case {
        const char* what;
        const char* engine; // what stands beside the reader as its engine, if anything
        bool executable;
        int code;
    };
    for (const Case& c : { Case { "no engine", nullptr, false, 4 }, Case { "an engine that may not run", "\x7f" "ELF", false, 126 },
             Case { "an engine that is no program", "no program here", true, 126 } }) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString alone = dir.filePath(QStringLiteral("Reader"));
        ASSERT_TRUE(QFile::copy(readerPath(), alone));
        QStringList known = { QStringLiteral("Reader"), QStringLiteral("page.jpg") };
        if (c.engine) {
            QFile engine(dir.filePath(QStringLiteral("ReaderEngine")));
            ASSERT_TRUE(engine.open(QIODevice::WriteOnly));
            engine.write(c.engine);
            engine.close();
            if (c.executable) {
                ASSERT_TRUE(engine.setPermissions(engine.permissions() | QFileDevice::ExeOwner));
            }
            known += QStringLiteral("ReaderEngine");
        }
        const QString page = dir.filePath(QStringLiteral("page.jpg"));
        ASSERT_TRUE(textPage({ QStringLiteral("Hello class") }, { 500, 160 }).save(page, "JPG", 95));
        const QString out = dir.filePath(QStringLiteral("out.txt"));

        QProcess p;
        p.start(alone, { QStringLiteral("0"), QStringLiteral("2"), page, out });
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.code);
        EXPECT_EQ(leftovers(dir.path(), known), QStringList());
    }
}

// Exit 4 says the recognition data are missing and nothing else: a picture the engine refuses
// (wider than it takes) is no picture to read, whatever the document type.
TEST(Reader, APictureTheEngineRefusesIsNoPictureAndOnlyMissingDataIsFour)
{
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    QImage strip(33000, 100, QImage::Format_Grayscale8);
    strip.fill(Qt::white);
    {
        QPainter p(&strip);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
        p.drawText(QPointF(20, 70), QStringLiteral("A very long strip of paper"));
    }
    ASSERT_TRUE(strip.save(wide));
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(textPage({ QStringLiteral("Hello class") }, { 500, 160 }).save(page, "JPG", 95));
    QTemporaryDir noData;

    struct Case {
        const char* what;
        QString input;
        bool withData;
        int code;
    };
    const Case cases[] = {
        { "too wide a picture", wide, true, 2 },
        { "a page, no recognition data", page, false, 4 },
        { "a page", page, true, 0 },
    };
    for (const Case& c : cases) {
        for (const char* language : { "0", "48" }) {
            for (const char* type : { "0", "1", "2" }) {
                SCOPED_TRACE(QStringLiteral("%1, language %2, type %3").arg(QLatin1String(c.what), QLatin1String(language), QLatin1String(type)).toStdString());
                const QString out = dir.filePath(QStringLiteral("out"));
                QProcess p;
                p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                if (!c.withData)
                    env.insert(QStringLiteral("TESSDATA_PREFIX"), noData.path());
                p.setProcessEnvironment(env);
                p.start(readerPath(), { QString::fromLatin1(language), QString::fromLatin1(type), c.input, out });
                ASSERT_TRUE(p.waitForFinished(120000));
                EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(p.exitCode(), c.code);
                EXPECT_EQ(QFile::exists(out), c.code == 0);
                QFile::remove(out);
                EXPECT_EQ(leftovers(dir.path(), { QStringLiteral("wide.png"), QStringLiteral("page.jpg") }), QStringList());
            }
        }
    }
}

TEST(Reader, PatternTakesMatchingPagesInNaturalOrderInAFolderWithBrackets)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("[x] pages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Page {
        const char* name;
        const char* word;
    };
    // Written out of order; the folder's listing order must not matter.
    for (const Page& p : { Page { "p_10.jpg", "Charlie" }, Page { "p_2.JPG", "Bravo" }, Page { "p_1.jpg", "Alpha" },
             Page { "note.png", "Delta" }, Page { "p_3.jpeg", "Echo" } })
        ASSERT_TRUE(textPage({ QString::fromLatin1(p.word) }, { 400, 140 }, 48).save(folder + u'/' + QLatin1String(p.name)));
    // A folder whose name matches is no page.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/p_0.jpg")));

    const QString out = folder + QStringLiteral("/pages.txt");
    ASSERT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), folder + QStringLiteral("/*.jpg"), out }), 0);
    EXPECT_EQ(wordsOf(readText(out)), (QStringList { "Alpha", "Bravo", "Charlie" }));

    // A single name with brackets is a name, not a pattern.
    const QString single = folder + QStringLiteral("/[1].jpg");
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/p_1.jpg"), single));
    ASSERT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), single, out }), 0);
    EXPECT_EQ(wordsOf(readText(out)), QStringList { "Alpha" });
}

TEST(Reader, MixedKoreanAndEnglishPageAsTextRtfAndPdf)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(textPage(kMixedLines).save(page, "JPG", 95));

    const QString txt = dir.filePath(QStringLiteral("page.txt"));
    ASSERT_EQ(runReader({ QStringLiteral("48"), QStringLiteral("2"), page, txt }), 0);
    const QString text = readText(txt);
    QStringList expected;
    for (const QString& line : kMixedLines)
        expected += wordsOf(line);
    EXPECT_GE(wordShare(expected, text), 0.95) << qPrintable(text);
    // The English and a Korean line come back whole, as UTF-8.
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(kMixedLines[0])) << qPrintable(text);
    EXPECT_TRUE(lines.contains(kMixedLines[1])) << qPrintable(text);

    const QString rtf = dir.filePath(QStringLiteral("page.rtf"));
    ASSERT_EQ(runReader({ QStringLiteral("48"), QStringLiteral("0"), page, rtf }), 0);
    QFile rf(rtf);
    ASSERT_TRUE(rf.open(QIODevice::ReadOnly));
    const QByteArray rtfBytes = rf.readAll();
    EXPECT_TRUE(rtfBytes.startsWith("{\\rtf1"));
    for (char c : rtfBytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit text";
    EXPECT_EQ(normalised(rtfText(rtfBytes)), normalised(text));

    // Two pictures make a two-page PDF whose text layer holds the words.
    ASSERT_TRUE(QFile::copy(page, dir.filePath(QStringLiteral("page2.jpg"))));
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    ASSERT_EQ(runReader({ QStringLiteral("48"), QStringLiteral("1"), dir.filePath(QStringLiteral("page*.jpg")), pdf }), 0);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QProcess toText;
    toText.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    ASSERT_TRUE(toText.waitForFinished(20000));
    const QString pdfText = QString::fromUtf8(toText.readAllStandardOutput());
    // The text layer holds the words as they are, Korean ones whole.
    EXPECT_GE(wordShare(expected, pdfText), 0.9) << qPrintable(pdfText);
    EXPECT_EQ(pdfText.count(QLatin1Char('\f')), 2);
}

// A single page may be read as two halves side by side: every line comes back once, in order,
// whether the page has blank rows between its lines or a rule down its margin leaves it none.
TEST(Reader, SinglePageLinesComeBackOnceAndInOrder)
{
    const QStringList words = { QStringLiteral("apple"), QStringLiteral("bridge"), QStringLiteral("candle"),
        QStringLiteral("garden"), QStringLiteral("harbor"), QStringLiteral("island"), QStringLiteral("jacket"),
        QStringLiteral("kettle"), QStringLiteral("lemon"), QStringLiteral("market"), QStringLiteral("number"),
        QStringLiteral("orange") };
    QStringList lines;
    for (int i = 0; i < words.size(); ++i)
        lines += QStringLiteral("Row %1 the %2 stands here").arg(i + 1).arg(words[i]);
    for (const bool ruled : { false, true }) {
        SCOPED_TRACE(ruled ? "ruled margin" : "blank rows between lines");
        QTemporaryDir dir;
        QImage picture = textPage(lines, { 1400, 1100 });
        if (ruled) {
            QPainter p(&picture);
            p.fillRect(QRect(8, 0, 6, picture.height()), Qt::black);
        }
        const QString page = dir.filePath(QStringLiteral("page.jpg"));
        ASSERT_TRUE(picture.save(page, "JPG", 95));
        const QString out = dir.filePath(QStringLiteral("page.txt"));
        ASSERT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), page, out }), 0);
        const QString text = readText(out);
        QStringList found;
        for (const QString& word : wordsOf(text))
            if (words.contains(word))
                found += word;
        EXPECT_EQ(found, words) << qPrintable(text);
    }
}

TEST(Reader, BuiltInCameraPictureReadExactly)
{
    QTemporaryDir dir;
    capture::BuiltInScene scene(1600, 1200);
    const std::vector<uint8_t>& jpeg = scene.frame(0, 10 * 3600);
    const QString page = dir.filePath(QStringLiteral("camera.jpg"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
    f.close();
    const QString out = dir.filePath(QStringLiteral("camera.txt"));
    ASSERT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), page, out }), 0);
    // Every character as drawn; spacing as the engine sees it (the digits stand close together).
    const QStringList read = readText(out).split(QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : read)
        lines += withoutSpaces(line);
    // The clock stands on the title's line.
    EXPECT_TRUE(read.first().startsWith(QStringLiteral("Built-in camera"))) << qPrintable(read.join(u'\n'));
    for (const char* expected : { "The quick brown fox jumps over the lazy dog.",
             "Pack my box with five dozen liquor jugs.", "0 1 2 3 4 5 6 7 8 9 + - = ( ) %",
             "Sphinx of black quartz, judge my vow.", "How vexingly quick daft zebras jump!",
             "The five boxing wizards jump quickly." })
        EXPECT_TRUE(lines.contains(withoutSpaces(QString::fromLatin1(expected)))) << expected << "\n" << qPrintable(read.join(u'\n'));
}

TEST(Reader, TerminatedRunLeavesNothingAndRunsOneEngineThread)
{
    QTemporaryDir dir;
    const QString page = longPage(dir.path());
    ASSERT_FALSE(page.isEmpty());
    const QString out = dir.filePath(QStringLiteral("long.txt"));

    QProcess p;
    p.start(readerPath(), { QStringLiteral("48"), QStringLiteral("2"), page, out });
    ASSERT_TRUE(p.waitForStarted());
    const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
    // Wait until it works on the document: its partial file is there.
    ASSERT_FALSE(waitForPartial(p, dir.path(), { QStringLiteral("long.jpg") }).isEmpty());
    int mostThreads = 0;
    bool limited = false;
    for (int i = 0; i < 50 && p.state() == QProcess::Running; ++i) {
        QFile env(proc + QStringLiteral("environ"));
        if (env.open(QIODevice::ReadOnly))
            limited = limited || env.readAll().split('\0').contains("OMP_THREAD_LIMIT=1");
        QFile status(proc + QStringLiteral("status"));
        if (status.open(QIODevice::ReadOnly)) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Threads:\\s+(\\d+)")).match(QString::fromLatin1(status.readAll()));
            mostThreads = std::max(mostThreads, m.captured(1).toInt());
        }
        QThread::msleep(10);
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the page was read too fast to be stopped";
    EXPECT_TRUE(limited);
    // The main thread and an engine for each half of the page: no OpenMP team.
    EXPECT_LE(mostThreads, 3);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_EQ(leftovers(dir.path(), { QStringLiteral("long.jpg") }), QStringList());
}

// The engine Reader starts runs with one OpenMP thread and the reader's allocator settings, the
// caller's own after them.
TEST(Reader, EngineRunsInTheReadersEnvironmentKeepingTheCallersSettings)
{
    QTemporaryDir dir;
    const QString page = longPage(dir.path());
    ASSERT_FALSE(page.isEmpty());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=7"));
    env.remove(QStringLiteral("OMP_THREAD_LIMIT"));
    p.setProcessEnvironment(env);
    p.start(readerPath(), { QStringLiteral("0"), QStringLiteral("2"), page, dir.filePath(QStringLiteral("long.txt")) });
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_FALSE(waitForPartial(p, dir.path(), { QStringLiteral("long.jpg") }).isEmpty());
    QFile environ(QStringLiteral("/proc/%1/environ").arg(p.processId()));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QByteArray variables = '\0' + environ.readAll();
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_TRUE(variables.contains(QByteArray("\0OMP_THREAD_LIMIT=1\0", 20)));
    // The C library ends each allocator setting it has read in place, where the ':' was.
    const QByteArray tunables = "GLIBC_TUNABLES=" READER_TUNABLES ":glibc.malloc.tcache_count=7";
    const qsizetype at = variables.indexOf(QByteArray("\0GLIBC_TUNABLES=", 16));
    ASSERT_GE(at, 0);
    QByteArray seen = variables.mid(at + 1, tunables.size() + 1);
    EXPECT_TRUE(seen.endsWith('\0')) << seen.constData();
    seen.chop(1);
    EXPECT_EQ(seen.replace('\0', ':'), tunables);
}

// Renaming over a device, a folder or a pipe would put a file in its place; writing into one is no
// document. Such an output is refused and left as it was; a link to a file is written through.
TEST(Reader, OutputThatIsNoFileIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(textPage({ QStringLiteral("Hello class") }, { 500, 160 }).save(page, "JPG", 95));
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("pipe")), dir.filePath(QStringLiteral("to-pipe"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("to-folder"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere/out.txt")), dir.filePath(QStringLiteral("to-nothing"))));
    const QStringList everything = { QStringLiteral("page.jpg"), QStringLiteral("pipe"), QStringLiteral("to-pipe"),
        QStringLiteral("to-folder"), QStringLiteral("to-nothing") };

    struct Case {
        const char* name;
        char kind;
    };
    for (const Case& c : { Case { "pipe", 'p' }, Case { "folder", 'd' }, Case { "to-pipe", 'l' },
             Case { "to-folder", 'l' }, Case { "to-nothing", 'l' } }) {
        for (const char* type : { "1", "2" }) {
            const QString out = dir.filePath(QString::fromLatin1(c.name));
            EXPECT_EQ(runReader({ QStringLiteral("0"), QString::fromLatin1(type), page, out }), 3) << c.name << " type " << type;
            EXPECT_EQ(kindAt(out), c.kind) << c.name;
            EXPECT_EQ(leftovers(dir.path(), everything), QStringList()) << c.name;
        }
    }
    EXPECT_EQ(kindAt(dir.filePath(QStringLiteral("pipe"))), 'p');
    EXPECT_EQ(kindAt(dir.filePath(QStringLiteral("nowhere"))), '-');
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());

    // A link to a file: the link stays, the file it names holds the document.
    const QString kept = dir.filePath(QStringLiteral("folder/kept.txt"));
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old text");
    old.close();
    const QString link = dir.filePath(QStringLiteral("to-kept"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), page, link }), 0);
    EXPECT_EQ(kindAt(link), 'l');
    EXPECT_EQ(QFile::symLinkTarget(link), kept);
    EXPECT_EQ(wordsOf(readText(kept)), (QStringList { "Hello", "class" }));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("folder"))).entryList(QDir::Files | QDir::Hidden), QStringList { "kept.txt" });
}

// A run killed outright cannot tidy up; the next run in the folder removes what it left, but not
// the temporary document of a run that still lives.
TEST(Reader, NextRunRemovesWhatAKilledRunLeftButNotWhatALiveRunWrites)
{
    QTemporaryDir dir;
    const QString page = longPage(dir.path());
    ASSERT_FALSE(page.isEmpty());
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    ASSERT_TRUE(textPage({ QStringLiteral("Hello class") }, { 500, 160 }).save(small, "JPG", 95));
    QStringList known = { QStringLiteral("long.jpg"), QStringLiteral("small.jpg") };

    // Killed while writing a text document and while writing a PDF.
    for (const char* type : { "2", "1" }) {
        QProcess killed;
        killed.start(readerPath(), { QStringLiteral("48"), QString::fromLatin1(type), page, dir.filePath(QStringLiteral("killed.out")) });
        ASSERT_TRUE(killed.waitForStarted());
        ASSERT_FALSE(waitForPartial(killed, dir.path(), known).isEmpty());
        ::kill(pid_t(killed.processId()), SIGKILL);
        ASSERT_TRUE(killed.waitForFinished(10000));
    }
    const QStringList abandoned = leftovers(dir.path(), known);
    ASSERT_FALSE(abandoned.isEmpty());

    // A live run, held still so that it is surely running while the next one starts and ends.
    QProcess live;
    const QString liveOut = dir.filePath(QStringLiteral("live.txt"));
    live.start(readerPath(), { QStringLiteral("0"), QStringLiteral("2"), page, liveOut });
    ASSERT_TRUE(live.waitForStarted());
    const QString livePartial = waitForPartial(live, dir.path(), known + abandoned);
    ASSERT_FALSE(livePartial.isEmpty());
    ::kill(pid_t(live.processId()), SIGSTOP);

    const QString next = dir.filePath(QStringLiteral("next.txt"));
    EXPECT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), small, next }), 0);
    EXPECT_EQ(leftovers(dir.path(), known + QStringList { QStringLiteral("next.txt") }), QStringList { livePartial });

    ::kill(pid_t(live.processId()), SIGCONT);
    ASSERT_TRUE(live.waitForFinished(120000));
    EXPECT_EQ(live.exitCode(), 0);
    EXPECT_EQ(leftovers(dir.path(), known + QStringList { QStringLiteral("next.txt"), QStringLiteral("live.txt") }), QStringList());
    EXPECT_TRUE(wordShare({ QStringLiteral("long"), QStringLiteral("page") }, readText(liveOut)) > 0.99);
}

namespace {

// Text the reader makes of a picture, or a null string when it fails; on `cores` of the machine's
// cores when given.
QString readerText(const QString& page, const char* code, const QString& out, int cores = 0)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (cores > 0)
        p.setChildProcessModifier([cores] {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int c = 0; c < cores; ++c)
                CPU_SET(c, &set);
            ::sched_setaffinity(0, sizeof set, &set);
        });
    p.start(readerPath(), { QString::fromLatin1(code), QStringLiteral("2"), page, out });
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return readText(out);
}

// A camera page of `passage` turned `angle` degrees counter-clockwise.
CameraPage turnedPage(const QStringList& passage, const char* family, double angle)
{
    CameraLook look;
    look.skewDegrees = angle;
    return cameraPage(passage, QString::fromLatin1(family), look);
}

// Text the reader makes of `made` saved in `dir` as the camera saves its pictures.
QString readerTextOf(const CameraPage& made, const QTemporaryDir& dir, const char* code, int cores = 0)
{
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    if (!made.picture.save(page, "JPG", 88))
        return {};
    return readerText(page, code, dir.filePath(QStringLiteral("page%1.txt").arg(cores)), cores);
}

}

// Pages put down a few degrees off read as level ones do: the reader straightens them first.
// English read as Korean with English reads as English does.
TEST(Reader, TurnedCameraPagesReadAsWellAsLevelOnes)
{
    struct Case {
        const char* family;
        QStringList (*passage)();
        double angle;
        const char* code;
        double most; // character error rate
    };
    for (const Case& c : { Case { "DejaVu Sans", englishPassage, -2, "0", 0.01 }, Case { "DejaVu Serif", englishPassage, 2.5, "48", 0.01 },
             Case { "DejaVu Serif", englishPassage, -1, "0", 0.01 }, Case { "NanumMyeongjo", koreanPassage, 1, "48", 0.03 },
             Case { "NanumMyeongjo", koreanPassage, 3, "48", 0.03 }, Case { "NanumGothic", mixedPassage, -2.5, "48", 0.03 } }) {
        SCOPED_TRACE(QStringLiteral("%1 turned %2, language %3").arg(QString::fromLatin1(c.family)).arg(c.angle).arg(QString::fromLatin1(c.code)).toStdString());
        QTemporaryDir dir;
        const CameraPage made = turnedPage(c.passage(), c.family, c.angle);
        const QString text = readerTextOf(made, dir, c.code);
        EXPECT_LE(characterErrorRate(made.lines.join(u'\n'), text), c.most) << qPrintable(text);
    }
}

// A turned serif Korean page comes back line for line in the order it was written, not as
// pieces of lines the engine took for blocks of their own.
TEST(Reader, TurnedSerifKoreanPageLinesComeBackInReadingOrder)
{
    QTemporaryDir dir;
    const CameraPage made = turnedPage(datesPassage(), "NanumMyeongjo", 2);
    const QString text = readerTextOf(made, dir, "48");
    const QStringList read = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(read.size(), made.lines.size()) << qPrintable(text);
    for (int i = 0; i < read.size(); ++i)
        EXPECT_LE(characterErrorRate(made.lines[i], read[i]), 0.1) << "line " << i << ": " << qPrintable(read[i]);
}

namespace {

// A camera page read on `cores` and on `otherCores` of the machine's cores gives the same text,
// read well.
void expectSameTextOnCores(const QStringList& passage, const char* family, double angle, const char* code, int cores,
    int otherCores, double most)
{
    ASSERT_GE(QThread::idealThreadCount(), std::max(cores, otherCores));
    QTemporaryDir dir;
    const CameraPage made = turnedPage(passage, family, angle);
    const QString text = readerTextOf(made, dir, code, cores);
    const QString other = readerTextOf(made, dir, code, otherCores);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(other, text);
    EXPECT_LE(characterErrorRate(made.lines.join(u'\n'), text), most) << qPrintable(text);
}

}

// A single page read on two cores is cut between paragraphs and its halves read side by side; the
// text is the same as when one core reads it whole.
TEST(Reader, PageReadInHalvesReadsAsTheWholePage)
{
    expectSameTextOnCores(englishPassage(), "DejaVu Serif", 1.5, "0", 1, 2, 0.01);
}

// On two cores the English model loads only once the page is ready, beside the Korean model's
// reading; the page reads as it does where each has a core from the start.
TEST(Reader, PageOfKoreanAndEnglishReadsTheSameOnTwoCoresAsOnFour)
{
    expectSameTextOnCores(mixedPassage(), "NanumGothic", -1, "48", 4, 2, 0.03);
}

// English words set against Korean particles with no space between ("Worksheet에", "Teacher에게")
// come back whole, each script read by its own model, on one core (the English model reading
// again the lines that want it) as on two (each model reading the page whole); the RTF and the
// PDF's text layer carry the same words as the text.
TEST(Reader, WordsOfEnglishAgainstKoreanParticlesReadRightInEveryOutput)
{
    QTemporaryDir dir;
    CameraLook look;
    look.skewDegrees = 2;
    const CameraPage made = cameraPage(attachedPassage(), QStringLiteral("NanumGothic"), look);
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(made.picture.save(page, "JPG", 88));
    const QString reference = made.lines.join(u'\n');
    static const QRegularExpression bothScripts(QStringLiteral("^[A-Za-z]+[\\x{AC00}-\\x{D7A3}]+[.,]?$"));
    QStringList mixed;
    for (const QString& w : wordsOf(reference))
        if (bothScripts.match(w).hasMatch())
            mixed += w;
    ASSERT_GE(mixed.size(), 15);

    const QString text = readerText(page, "48", dir.filePath(QStringLiteral("page.txt")), 2);
    EXPECT_LE(characterErrorRate(reference, text), 0.05) << qPrintable(text);
    EXPECT_GE(wordShare(mixed, text), 0.8) << qPrintable(text);
    const QString oneCore = readerText(page, "48", dir.filePath(QStringLiteral("one.txt")), 1);
    EXPECT_LE(characterErrorRate(reference, oneCore), 0.05) << qPrintable(oneCore);

    const QString rtf = dir.filePath(QStringLiteral("page.rtf"));
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    for (const auto& [type, out] : { std::pair { "0", rtf }, std::pair { "1", pdf } }) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setChildProcessModifier([] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            CPU_SET(1, &set);
            ::sched_setaffinity(0, sizeof set, &set);
        });
        p.start(readerPath(), { QStringLiteral("48"), QString::fromLatin1(type), page, out });
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    QFile rf(rtf);
    ASSERT_TRUE(rf.open(QIODevice::ReadOnly));
    EXPECT_EQ(wordsOf(rtfText(rf.readAll())), wordsOf(text));
    QProcess toText;
    toText.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    ASSERT_TRUE(toText.waitForFinished(20000));
    EXPECT_EQ(wordsOf(QString::fromUtf8(toText.readAllStandardOutput())), wordsOf(text));
}

// The text layer of a Korean PDF gives the words the text output gives, not a syllable at a time.
TEST(Reader, KoreanPdfTextLayerReadsAsTheTextOutput)
{
    QTemporaryDir dir;
    const CameraPage made = cameraPage(koreanPassage().mid(0, 2), QStringLiteral("NanumMyeongjo"));
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(made.picture.save(page, "JPG", 88));
    const QString text = readerText(page, "48", dir.filePath(QStringLiteral("page.txt")));
    ASSERT_FALSE(text.isEmpty());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_EQ(runReader({ QStringLiteral("48"), QStringLiteral("1"), page, pdf }), 0);
    QProcess toText;
    toText.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    ASSERT_TRUE(toText.waitForFinished(20000));
    const QString layer = QString::fromUtf8(toText.readAllStandardOutput());
    EXPECT_EQ(wordsOf(layer), wordsOf(text)) << qPrintable(layer);
    // Line by line as well, in the order the page lays them.
    QProcess raw;
    raw.start(QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(raw.waitForFinished(20000));
    QStringList layerLines, textLines;
    for (const QString& l : QString::fromUtf8(raw.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty() && l.trimmed() != QStringLiteral("\f"))
            layerLines += normalised(l);
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            textLines += normalised(l);
    EXPECT_EQ(layerLines, textLines);
}

// In a document of several pages each page is read by one worker, the English model reading again
// only the lines the Korean one may have got wrong: the English words of a Korean page come back
// as English, and Korean lines as Korean.
TEST(Reader, PagesOfADocumentReadTheirEnglishWordsAgain)
{
    QTemporaryDir dir;
    struct Made {
        const char* family;
        double angle;
        CameraPage page;
    };
    std::vector<Made> made { { "NanumGothic", 0, {} }, { "NanumMyeongjo", 1.5, {} } };
    for (size_t i = 0; i < made.size(); ++i) {
        CameraLook look;
        look.skewDegrees = made[i].angle;
        made[i].page = cameraPage(mixedPassage(), QString::fromLatin1(made[i].family), look);
        ASSERT_TRUE(made[i].page.picture.save(dir.filePath(QStringLiteral("page_%1.jpg").arg(i + 1)), "JPG", 88));
    }
    const QString out = dir.filePath(QStringLiteral("book.txt"));
    ASSERT_EQ(runReader({ QStringLiteral("48"), QStringLiteral("2"), dir.filePath(QStringLiteral("*.jpg")), out }), 0);
    const QStringList pages = readText(out).split(u'\f');
    ASSERT_EQ(pages.size(), qsizetype(made.size()));
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].family);
        const QString& text = pages[qsizetype(i)];
        EXPECT_LE(characterErrorRate(made[i].page.lines.join(u'\n'), text), 0.03) << qPrintable(text);
        for (const char* english : { "stopwatch", "notebook", "bridge", "Tuesday" })
            EXPECT_TRUE(text.contains(QLatin1String(english))) << english << "\n" << qPrintable(text);
        for (const char* korean : { "실험을", "선생님께서는" })
            EXPECT_TRUE(text.contains(QString::fromUtf8(korean))) << korean << "\n" << qPrintable(text);
    }
}

// Pages are read several at a time, ahead of the one the document takes next: the document still
// has every page once and in order, and a page that is no picture fails the whole run however many
// pages around it are being read.
TEST(Reader, ManyPagesComeInOrderAndABrokenOneFailsTheRun)
{
    QTemporaryDir dir;
    const QStringList words { "Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India" };
    QStringList names;
    for (qsizetype i = 0; i < words.size(); ++i) {
        names += QStringLiteral("p_%1.png").arg(i + 1);
        ASSERT_TRUE(textPage({ words[i] }, { 400, 140 }, 48).save(dir.filePath(names.last())));
    }
    for (const char* language : { "0", "48" }) {
        SCOPED_TRACE(language);
        const QString out = dir.filePath(QStringLiteral("pages.txt"));
        ASSERT_EQ(runReader({ QString::fromLatin1(language), QStringLiteral("2"), dir.filePath(QStringLiteral("*.png")), out }), 0);
        EXPECT_EQ(wordsOf(readText(out)), words);
        ASSERT_TRUE(QFile::remove(out));
    }

    QFile broken(dir.filePath(QStringLiteral("p_5.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("no picture here");
    broken.close();
    const QString out = dir.filePath(QStringLiteral("broken.txt"));
    EXPECT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), dir.filePath(QStringLiteral("*.png")), out }), 2);
    EXPECT_EQ(leftovers(dir.path(), names), QStringList());
}
