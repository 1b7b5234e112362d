/*
 * Tests the primitives that never overwrite a file. sys::createNewFile claims a name only when
 * nothing stands there. sys::writeHiddenBeside writes the content to a dot-named file in the
 * target's folder and returns its path, or an empty string on failure. sys::renameNoReplace then
 * moves that file to a final name only if the name is free. The tests follow this order: write
 * hidden first, then rename without replacing whatever another writer put there meanwhile.
 */
#include "platform/sys/NewFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& AFile)
{
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system entries are listed too, so a leftover dot-named file shows up.
QStringList Entries(const QString& AFolder)
{
    return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}

TEST(NewFile, ANameIsClaimedOnceAndAFileStandingThereKeepsIt)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.AVI");
    EXPECT_EQ(sys::createNewFile(name), sys::NameClaim::Claimed);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("recorded");
    f.close();
    // A second claim on a name that already holds a file reports Taken and leaves the file's
    // contents untouched.
    EXPECT_EQ(sys::createNewFile(name), sys::NameClaim::Taken);
    EXPECT_EQ(ReadAll(name), "recorded");
    QString why;
    // A missing parent folder is a failure rather than Taken, and it comes with a reason.
    EXPECT_EQ(sys::createNewFile(dir.filePath("gone/a.AVI"), &why), sys::NameClaim::Failed);
    EXPECT_FALSE(why.isEmpty());
}

TEST(NewFile, AFinishedFileTakesOnlyAFreeName)
{
    QTemporaryDir dir;
    const QString hidden = sys::writeHiddenBeside(dir.filePath("b.JPG"), "picture");
    ASSERT_FALSE(hidden.isEmpty());
    EXPECT_TRUE(QFileInfo(hidden).fileName().startsWith(QLatin1Char('.')));
    EXPECT_EQ(QFileInfo(hidden).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(ReadAll(hidden), "picture");

    const QString other = dir.filePath("b.JPG");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("another copy's picture");
    f.close();
    EXPECT_EQ(sys::renameNoReplace(hidden, other), sys::NameClaim::Taken);
    EXPECT_EQ(ReadAll(other), "another copy's picture");
    EXPECT_EQ(ReadAll(hidden), "picture");
    // A folder of that name is taken as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir("c.JPG"));
    EXPECT_EQ(sys::renameNoReplace(hidden, dir.filePath("c.JPG")), sys::NameClaim::Taken);
    // A free name is claimed, the content arrives there, and the hidden file no longer exists.
    EXPECT_EQ(sys::renameNoReplace(hidden, dir.filePath("d.JPG")), sys::NameClaim::Claimed);
    EXPECT_EQ(ReadAll(dir.filePath("d.JPG")), "picture");
    EXPECT_FALSE(QFileInfo::exists(hidden));
}

TEST(NewFile, AHiddenFileThatCannotBeWrittenLeavesNothing)
{
    QTemporaryDir dir;
    QString why;
    EXPECT_TRUE(sys::writeHiddenBeside(dir.filePath("gone/e.JPG"), "x", &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    {
        // FileSizeLimit caps writes at 16 KiB inside this block, so writing 64 KiB fails partway
        // through, as on a full disk.
        const FileSizeLimit full(16 * 1024); // as a full disk
        EXPECT_TRUE(sys::writeHiddenBeside(dir.filePath("e.JPG"), QByteArray(64 * 1024, 'x'), &why).isEmpty());
    }
    EXPECT_FALSE(why.isEmpty());
    // Neither failure may leave a partial hidden file behind, so the folder must be empty.
    EXPECT_TRUE(Entries(dir.path()).isEmpty()) << Entries(dir.path()).join(", ").toStdString();
}
