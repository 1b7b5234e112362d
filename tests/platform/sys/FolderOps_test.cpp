/*
 * Tests copying, moving, renaming and deleting files and folders on a tree built in SetUp, with a
 * read-only file, a read-only folder and a relative link. TearDown gives write permission back so
 * the temporary folder can be removed. A copy must keep contents, links as links and owner
 * permission bits, and merging into an existing tree replaces files and keeps extra ones. A
 * refused operation leaves everything in place and gives a reason.
 */
#include "platform/sys/FolderOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Returns "<missing>" for a file that cannot be opened, so an absent file never equals an empty
// one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

constexpr QFileDevice::Permissions ReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ReadOnlyFile = QFileDevice::ReadOwner;

// A small tree: a read-only file, a read-only folder with a file, and a link inside.
class FolderOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        write(at("src/a.txt"), "a");
        write(at("src/sub/b.txt"), "b");
        write(at("src/locked/c.txt"), "c");
        write(at("src/ro.txt"), "ro");
        // The link target is relative, so a copy of the link points at the copy's own a.txt.
        ASSERT_TRUE(QFile::link(QStringLiteral("a.txt"), at("src/link")));
        QFile::setPermissions(at("src/ro.txt"), ReadOnlyFile);
        // Permissions are set last, since the locked folder could not take c.txt afterwards.
        QFile::setPermissions(at("src/locked"), ReadOnlyFolder);
    }
    void TearDown() override
    {
        // Whatever a failed test left read-only must not keep the temporary folder.
        for (const char* p : { "src/locked", "copy/locked", "into/src/locked", "moved/locked" })
            QFile::setPermissions(at(p), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString at(const QString& rel) const { return dir.filePath(rel); }
    // The tree below `root` as the copy must give it.
    void expectTree(const QString& root)
    {
        EXPECT_EQ(read(root + "/a.txt"), "a");
        EXPECT_EQ(read(root + "/sub/b.txt"), "b");
        EXPECT_EQ(read(root + "/locked/c.txt"), "c");
        EXPECT_EQ(read(root + "/ro.txt"), "ro");
        // symLinkTarget resolves the relative target against the link's folder, so it must equal
        // the a.txt below root, not the source's.
        EXPECT_EQ(QFileInfo(root + "/link").symLinkTarget(), QFileInfo(root + "/a.txt").absoluteFilePath());
        EXPECT_TRUE(QFileInfo(root + "/link").isSymLink());
        // 0x7000 keeps the owner bits (ReadOwner 0x4000, WriteOwner 0x2000, ExeOwner 0x1000) and
        // drops the rest.
        EXPECT_EQ(QFile::permissions(root + "/ro.txt") & 0x7000, ReadOnlyFile & 0x7000);
        EXPECT_EQ(QFile::permissions(root + "/locked") & 0x7000, ReadOnlyFolder & 0x7000);
    }
    QTemporaryDir dir;
};

}

TEST_F(FolderOpsTest, CopyMakesANewFolderOrGoesIntoAnExistingOne)
{
    QString why;
    EXPECT_TRUE(sys::CopyPath(at("src"), at("copy"), &why)) << why.toStdString();
    expectTree(at("copy"));
    ASSERT_TRUE(QDir().mkdir(at("into")));
    // Because into/ exists, the source goes inside it as into/src; the trailing slashes do not
    // change that.
    EXPECT_TRUE(sys::CopyPath(at("src/"), at("into/"), &why)) << why.toStdString();
    expectTree(at("into/src"));
    // Missing parents of a new name are made.
    EXPECT_TRUE(sys::CopyPath(at("src/a.txt"), at("deep/er/a2.txt")));
    EXPECT_EQ(read(at("deep/er/a2.txt")), "a");
    expectTree(at("src")); // the source is untouched
}

TEST_F(FolderOpsTest, CopyOverAnEarlierCopyMergesAndReplacesReadOnlyFiles)
{
    ASSERT_TRUE(sys::CopyPath(at("src"), at("into/src")));
    write(at("src/sub/b.txt"), "newer");
    write(at("into/src/sub/extra.txt"), "kept");
    // The earlier copy's b.txt is made read-only, so the second copy must replace it anyway.
    QFile::setPermissions(at("into/src/sub/b.txt"), ReadOnlyFile);
    QString why;
    // into/src already exists, so this merges: b.txt takes the newer contents and extra.txt stays.
    EXPECT_TRUE(sys::CopyPath(at("src"), at("into"), &why)) << why.toStdString();
    EXPECT_EQ(read(at("into/src/sub/b.txt")), "newer");
    EXPECT_EQ(read(at("into/src/sub/extra.txt")), "kept");
    EXPECT_EQ(read(at("into/src/locked/c.txt")), "c");
}

TEST_F(FolderOpsTest, CopyRefusesWhatCannotBeDone)
{
    struct Case {
        const char* name;
        QString from, to;
    };
    write(at("file"), "f");
    ASSERT_TRUE(QDir().mkpath(at("target/src")));
    write(at("clash/src"), "a file named like the folder");
    // Each case must fail and give a reason; "a folder over a file" would put src where clash/src
    // is a plain file.
    const Case cases[] = {
        { "missing source", at("nothing"), at("copy") },
        { "into itself", at("src"), at("src/sub") },
        { "onto itself", at("src"), at("src") },
        { "a file onto itself", at("file"), at("file") },
        { "a folder over a file", at("src"), at("clash") },
        { "empty source", QString(), at("copy") },
        { "the root", QStringLiteral("/"), at("copy") },
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_FALSE(sys::CopyPath(c.from, c.to, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
    // Refused copies left nothing partial: no src below src/sub, and the clashing file and the
    // source are unchanged.
    EXPECT_FALSE(QFileInfo::exists(at("src/sub/src")));
    EXPECT_EQ(read(at("clash/src")), "a file named like the folder");
    expectTree(at("src"));
}

TEST_F(FolderOpsTest, MoveTakesTheWholeFolderAndRefusesIntoItself)
{
    EXPECT_FALSE(sys::MovePath(at("src"), at("src/sub")));
    expectTree(at("src"));
    QString why;
    EXPECT_TRUE(sys::MovePath(at("src"), at("moved"), &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(at("src")));
    expectTree(at("moved"));
    // The source is gone after the move, so a second move has nothing to take.
    EXPECT_FALSE(sys::MovePath(at("src"), at("again")));
}

TEST_F(FolderOpsTest, MoveIntoAFolderHoldingItsNameMergesAndRemovesTheSource)
{
    ASSERT_TRUE(sys::CopyPath(at("src"), at("into/src")));
    write(at("src/a.txt"), "newer");
    write(at("into/src/old.txt"), "kept");
    QString why;
    // into/src exists, so the move merges: a.txt takes the newer contents, old.txt stays and src
    // is removed.
    EXPECT_TRUE(sys::MovePath(at("src"), at("into"), &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(at("src")));
    EXPECT_EQ(read(at("into/src/a.txt")), "newer");
    EXPECT_EQ(read(at("into/src/old.txt")), "kept");
}

TEST_F(FolderOpsTest, MoveToAnotherFileSystemCopiesThenDeletes)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vornview-folderops-XXXXXX"));
    struct stat a {}, b {};
    // st_dev tells the devices apart; the test runs only when the two folders lie on different
    // file systems, where a plain rename cannot move them.
    if (!other.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &a) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    QString why;
    EXPECT_TRUE(sys::MovePath(at("src"), other.filePath("moved"), &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(at("src")));
    expectTree(other.filePath("moved"));
    // The moved locked folder is made writable again so the other temporary folder can be removed.
    QFile::setPermissions(other.filePath("moved/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FolderOpsTest, RenameNeedsAFreeName)
{
    ASSERT_TRUE(QDir().mkdir(at("taken")));
    QString why;
    // A target that exists, even an empty folder, makes the rename fail with a reason.
    EXPECT_FALSE(sys::RenamePath(at("src"), at("taken"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(sys::RenamePath(at("nothing"), at("free")));
    EXPECT_TRUE(sys::RenamePath(at("src/"), at("free")));
    expectTree(at("free"));
    EXPECT_FALSE(QFileInfo::exists(at("src")));
}

TEST_F(FolderOpsTest, DeleteTakesReadOnlyPartsAndLeavesWhatALinkPointsTo)
{
    write(at("outside/keep.txt"), "keep");
    // A link inside src points at a folder outside it.
    ASSERT_TRUE(QFile::link(at("outside"), at("src/to-outside")));
    QString why;
    EXPECT_TRUE(sys::DeletePath(at("src/"), &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(at("src")));
    // Deleting removed the link, not the folder it pointed to.
    EXPECT_EQ(read(at("outside/keep.txt")), "keep");
    EXPECT_FALSE(sys::DeletePath(at("src"), &why));
    // An empty path and the root are refused.
    EXPECT_FALSE(sys::DeletePath(QString()));
    EXPECT_FALSE(sys::DeletePath(QStringLiteral("/")));
    // A single file goes too.
    EXPECT_TRUE(sys::DeletePath(at("outside/keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(at("outside/keep.txt")));
}

TEST_F(FolderOpsTest, DeleteAsAnOrdinaryUserEmptiesAReadOnlyFolder)
{
    // Root may write anywhere; the read-only folder only tests something for an ordinary user.
    if (::geteuid() == 0)
        GTEST_SKIP() << "runs as root";
    // locked is r-x for its owner, and removing c.txt from it needs write permission, so for an
    // ordinary user this passes only if DeletePath gets past that.
    EXPECT_TRUE(sys::DeletePath(at("src/locked")));
    EXPECT_FALSE(QFileInfo::exists(at("src/locked")));
}
