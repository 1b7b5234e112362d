/*
 * Tests the series-name helpers. SeriesFileName builds a numbered name beside a first file, and
 * WriteNewFile, CreateNewFile and MoveToNewFile are expected to land on the first free name in
 * that series without touching files already there. The helpers below read and write whole files
 * and list a folder with hidden and system entries included, so a leftover temporary counts
 * against a test. Race starts two threads behind a spin barrier so that both ask for the same name
 * together.
 */
#include "common/unitFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

QByteArray ReadAll(const QString& AFile)
{
    QFile f(AFile);
    // A file that cannot be opened reads as an empty array, so a missing name simply fails any
    // content comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& AFile, const QByteArray& ABytes)
{
    QFile f(AFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The whole buffer must be written, so a short write fails here instead of leaving a truncated
    // file for later comparisons.
    ASSERT_EQ(f.write(ABytes), ABytes.size());
}

QStringList Entries(const QString& AFolder)
{
    // Hidden and System are included so a dot-named temporary left behind shows up in the count;
    // sorting by name keeps failure messages stable.
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Two writers, started together, each asking `rounds` times for the same name. What each was
// given, in order.
std::vector<QStringList> Race(int rounds, const std::function<QString(int writer, int round)>& AWrite)
{
    std::vector<QStringList> names(2);
    // Each thread bumps the counter and spins until both have, so neither starts writing before
    // the other is running and their first requests line up.
    std::atomic<int> ready { 0 };
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            ++ready;
            while (ready.load() < 2) {
            }
            for (int r = 0; r < rounds; ++r)
                names[size_t(w)] << AWrite(w, r);
        });
    for (std::thread& t : writers)
        t.join();
    return names;
}

// Content differs per writer and round: writer 1, round 7 gives 64 KiB of 'b' followed by "1/7".
// Any mix-up or truncation between files therefore shows in a byte comparison.
QByteArray Picture(int writer, int round)
{
    // Big enough that a write takes a while, as a camera picture's does.
    return QByteArray(64 * 1024, char('a' + writer)) + QByteArray::number(writer) + '/' + QByteArray::number(round);
}

}

TEST(FileName, SeriesNamesGoBesideTheFirst)
{
    struct Case {
        const char* name;
        int index;
        const char* want;
    };
    // Index 1 keeps the name unchanged. From 2 up, _N goes before the last extension only, so
    // a.b.AVI with 3 gives a.b_3.AVI; a name without an extension gets the suffix at its end.
    const Case cases[] = {
        { "/d/2015-03-01/14시05분09초.JPG", 1, "/d/2015-03-01/14시05분09초.JPG" },
        { "/d/2015-03-01/14시05분09초.JPG", 2, "/d/2015-03-01/14시05분09초_2.JPG" },
        { "/d/14시05분09초.jpg", 12, "/d/14시05분09초_12.jpg" },
        { "/d/a.b.AVI", 3, "/d/a.b_3.AVI" },
        { "/d/plain", 2, "/d/plain_2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesFileName(QString::fromUtf8(c.name), c.index), QString::fromUtf8(c.want)) << c.name << c.index;
}

TEST(FileName, ANewFileGoesBesideFilesStandingAndTouchesNone)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("14시05분09초.JPG");
    WriteBytes(name, "first");
    WriteBytes(SeriesFileName(name, 2), "second");
    QString why;
    // With the base name and _2 taken, the next free name is _3; the bytes go there and that path
    // is returned.
    EXPECT_EQ(WriteNewFile(name, "third", &why), SeriesFileName(name, 3)) << why.toStdString();
    EXPECT_EQ(ReadAll(name), "first");
    EXPECT_EQ(ReadAll(SeriesFileName(name, 2)), "second");
    EXPECT_EQ(ReadAll(SeriesFileName(name, 3)), "third");
    // _3 was just written, so the empty file is created at _4.
    EXPECT_EQ(CreateNewFile(name, &why), SeriesFileName(name, 4)) << why.toStdString();
    EXPECT_EQ(QFileInfo(SeriesFileName(name, 4)).size(), 0);
    // Nothing hidden is left over from the writing.
    EXPECT_EQ(Entries(dir.path()).size(), 4) << Entries(dir.path()).join(", ").toStdString();
}

TEST(FileName, AFinishedFileMovesToAFreeNameAndReplacesNothing)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("14시05분09초.pdf");
    WriteBytes(name, "another picture's document");
    const QString done = dir.filePath(".partial");
    WriteBytes(done, "this picture's document");
    QString why;
    // The existing name is left alone, so the finished file goes to _2 and the source name
    // disappears: a move, not a copy.
    EXPECT_EQ(MoveToNewFile(done, name, &why), SeriesFileName(name, 2)) << why.toStdString();
    EXPECT_EQ(ReadAll(name), "another picture's document");
    EXPECT_EQ(ReadAll(SeriesFileName(name, 2)), "this picture's document");
    EXPECT_FALSE(QFileInfo::exists(done));
}

TEST(FileName, AFolderThatIsNotThereIsToldAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("gone/14시05분09초.JPG");
    QString why;
    // On failure both helpers return an empty name and fill the reason, and neither may create the
    // missing folder or leave a file in the parent.
    EXPECT_TRUE(WriteNewFile(name, "x", &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_TRUE(CreateNewFile(name, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

TEST(FileName, TwoWritersOfOneNameAtOnceEachKeepEveryPictureInItsOwnFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("14시05분09초.JPG");
    const int rounds = 150;
    const std::vector<QStringList> names = Race(rounds, [&](int w, int r) { return WriteNewFile(name, Picture(w, r)); });
    QSet<QString> all;
    for (int w = 0; w < 2; ++w)
        for (int r = 0; r < rounds; ++r) {
            const QString& got = names[size_t(w)][r];
            ASSERT_FALSE(got.isEmpty()) << w << "/" << r;
            all.insert(got);
            // Each writer's name holds its own picture, whole.
            EXPECT_EQ(ReadAll(got), Picture(w, r)) << got.toStdString();
        }
    // 300 distinct names together with 300 files mean no two writes shared a name and none left an
    // extra file.
    EXPECT_EQ(all.size(), 2 * rounds);
    EXPECT_EQ(Entries(dir.path()).size(), 2 * rounds);
}

TEST(FileName, TwoRecordingsStartedAtOnceNeverShareAName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("14시05분09초.AVI");
    const int rounds = 150;
    // Only creation races here: each empty file must claim its own name.
    const std::vector<QStringList> names = Race(rounds, [&](int, int) { return CreateNewFile(name); });
    QSet<QString> all;
    for (const QStringList& list : names)
        for (const QString& got : list) {
            ASSERT_FALSE(got.isEmpty());
            all.insert(got);
        }
    EXPECT_EQ(all.size(), 2 * rounds);
    EXPECT_EQ(Entries(dir.path()).size(), 2 * rounds);
}
