/*
 * Tests writeFileAtomically and replaceFile. A file is either replaced whole or left as it was. A
 * failure leaves no temporary or cut-off file in the folder and reports the system's own error
 * text.
 */
#include "platform/sys/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& AFile)
{
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entries(const QString& AFolder)
{
    // Hidden files are listed so that a leftover temporary dot-file would show up.
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden);
}

}

TEST(AtomicFile, WritesAndReplacesWholeFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.JPG");
    ASSERT_TRUE(sys::writeFileAtomically(file, "first"));
    EXPECT_EQ(ReadAll(file), "first");
    ASSERT_TRUE(sys::writeFileAtomically(file, QByteArray(100000, 'x')));
    EXPECT_EQ(ReadAll(file), QByteArray(100000, 'x'));
    EXPECT_EQ(Entries(dir.path()), QStringList { "picture.JPG" });
}

TEST(AtomicFile, AWriteThatFailsLeavesNothingNewBehind)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.JPG");
    ASSERT_TRUE(sys::writeFileAtomically(kept, "old picture"));
    QString why;
    EXPECT_FALSE(sys::writeFileAtomically(dir.filePath("no/such/folder/x.JPG"), "x", &why));
    EXPECT_FALSE(why.isEmpty());

    // The disk fills up half-way: files may not grow past a few kilobytes meanwhile.
    QString whyReplaced, whyCreated;
    bool replaced = true, created = true;
    {
        // While `full` lives, writes past 4096 bytes fail; the expectations below show the error
        // is EFBIG both when replacing and when creating.
        FileSizeLimit full(4096);
        replaced = sys::writeFileAtomically(kept, QByteArray(64 * 1024, 'y'), &whyReplaced);
        created = sys::writeFileAtomically(dir.filePath("new.JPG"), QByteArray(64 * 1024, 'z'), &whyCreated);
    }
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(created);
    // The teacher is told what the system said, not an unknown error.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(whyReplaced.toStdString(), tooLarge.toStdString());
    EXPECT_EQ(whyCreated.toStdString(), tooLarge.toStdString());
    // The old contents survive the failed replacement.
    EXPECT_EQ(ReadAll(kept), "old picture");
    EXPECT_EQ(Entries(dir.path()), QStringList { "kept.JPG" }); // no cut-off file, no temporary one
}

TEST(AtomicFile, AFinishedFileTakesTheNameOfAnotherOnlyWhenItIsAFile)
{
    QTemporaryDir dir;
    // The finished file starts with a dot, and Entries would list it if the replace left it
    // behind.
    const QString done = dir.filePath(".new.pdf");
    const QString target = dir.filePath("book.pdf");
    ASSERT_TRUE(sys::writeFileAtomically(target, "old"));
    ASSERT_TRUE(sys::writeFileAtomically(done, "new"));
    // replaceFile moves the finished file onto the target, so only book.pdf remains.
    ASSERT_TRUE(sys::replaceFile(done, target));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(Entries(dir.path()), QStringList { "book.pdf" });

    // A folder of that name stays, and so does the finished file; the reason is told.
    const QString folder = dir.filePath("folder.pdf");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    ASSERT_TRUE(sys::writeFileAtomically(done, "new"));
    QString why;
    EXPECT_FALSE(sys::replaceFile(done, folder, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(QDir(folder + "/inside").exists());
    EXPECT_EQ(ReadAll(done), "new");
}
