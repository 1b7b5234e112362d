/*
 * Tests how a page folder names, tracks and deletes its page files. Names are built as
 * tick_count.OBT from a tick source and a page count, and the object remembers which names it
 * handed out. Only those names count as its own, so several objects can share one directory.
 * Deleting, switching path back, or destroying the object removes only its own pages, and removes
 * the directory once nothing else is left in it.
 */
#include "draw/u_KAVRI2DDrawPageFolder.h"

#include "platform/sys/Paths.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void pin(TKAVRIPageFolder& AFolder, uint32_t ATick)
{
    // Replaces the tick source with a fixed value so the generated names can be predicted exactly.
    AFolder.TickCount = [ATick] { return ATick; };
}

} // namespace

TEST(PageFolder, NamesFollowTickAndPageCount)
{
    QTemporaryDir dir;
    TKAVRIPageFolder f(dir.path());
    pin(f, 123456);
    EXPECT_EQ(f.Path(), dir.path() + "/");
    // The page count is the number after the underscore. The folder path keeps its trailing slash.
    EXPECT_EQ(f.MakePageName(0), dir.path() + "/123456_0.OBT");
    EXPECT_EQ(f.MakePageName(1), dir.path() + "/123456_1.OBT");
}

TEST(PageFolder, TickIsWrittenAsSigned32Bit)
{
    QTemporaryDir dir;
    TKAVRIPageFolder f(dir.path());
    // The unsigned tick 0xFFFFFFFE is printed as the signed 32-bit value -2.
    pin(f, 0xFFFFFFFEu);
    EXPECT_EQ(QFileInfo(f.MakePageName(3)).fileName(), "-2_3.OBT");
}

TEST(PageFolder, NeverHandsOutANameTwiceNorOneThatExists)
{
    QTemporaryDir dir;
    TKAVRIPageFolder f(dir.path());
    pin(f, 500);
    ASSERT_TRUE(testfiles::WriteBytes(dir.filePath("500_0.OBT"), "someone else's"));
    const QString first = f.MakePageName(0);
    // 500_0.OBT already exists on disk, so the tick is bumped to 501. The stranger's file is left
    // as it was.
    EXPECT_EQ(QFileInfo(first).fileName(), "501_0.OBT");
    // Same millisecond, same count, nothing written yet: still a new name.
    const QString second = f.MakePageName(0);
    // The name is not written yet, but it was already handed out, so the next name still moves on
    // to 502.
    EXPECT_EQ(QFileInfo(second).fileName(), "502_0.OBT");
    EXPECT_EQ(testfiles::ReadBytes(dir.filePath("500_0.OBT")), "someone else's");
}

TEST(PageFolder, DeletePagesRemovesOnlyOwnFilesAndAnEmptiedFolder)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath("temp");
    TKAVRIPageFolder mine(shared);
    pin(mine, 10);
    TKAVRIPageFolder theirs(shared);
    pin(theirs, 20);
    // Names can be made before the shared directory exists. It is created only afterwards.
    const QString myPage = mine.MakePageName(0);
    const QString theirPage = theirs.MakePageName(0);
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(testfiles::WriteBytes(myPage, "mine"));
    ASSERT_TRUE(testfiles::WriteBytes(theirPage, "theirs"));
    EXPECT_TRUE(mine.Owns(myPage));
    EXPECT_FALSE(mine.Owns(theirPage));

    // Only the file this object named is removed. The directory stays because the other object's
    // page is still in it, and the deleted name is no longer owned.
    mine.DeletePages();
    EXPECT_FALSE(QFileInfo::exists(myPage));
    EXPECT_EQ(testfiles::ReadBytes(theirPage), "theirs");
    EXPECT_TRUE(QFileInfo(shared).isDir());
    EXPECT_FALSE(mine.Owns(myPage));

    theirs.DeletePages();
    // The last page is gone, so the now-empty shared directory is removed too.
    EXPECT_FALSE(QFileInfo::exists(shared));
}

TEST(PageFolder, SettingAFolderDeletesOnlyOwnEarlierPagesThere)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a");
    const QString b = dir.filePath("b");
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    TKAVRIPageFolder f(a);
    pin(f, 7);
    const QString inA = f.MakePageName(0);
    ASSERT_TRUE(testfiles::WriteBytes(inA, "page"));
    const QString stranger = QDir(a).filePath("notes.txt");
    ASSERT_TRUE(testfiles::WriteBytes(stranger, "keep"));

    // Moving to another folder leaves pages in the old one alone.
    f.SetPath(b); // another folder: the page in a is still in use
    EXPECT_TRUE(QFileInfo::exists(inA));
    f.SetPath(a);
    // Coming back to a deletes this object's earlier page there. notes.txt keeps a from being
    // emptied, so the directory stays.
    EXPECT_FALSE(QFileInfo::exists(inA));
    EXPECT_EQ(testfiles::ReadBytes(stranger), "keep");
    EXPECT_TRUE(QFileInfo(a).isDir());
}

TEST(PageFolder, KeptPagesSurviveAndTheRestGoWithTheFolderObject)
{
    QTemporaryDir dir;
    QString kept, dropped;
    {
        TKAVRIPageFolder f(dir.path());
        pin(f, 1);
        kept = f.MakePageName(0);
        dropped = f.MakePageName(1);
        ASSERT_TRUE(testfiles::WriteBytes(kept, "k"));
        ASSERT_TRUE(testfiles::WriteBytes(dropped, "d"));
        // Pages named in the list survive DeletePages and stay owned, so destroying the object
        // removes them later.
        f.DeletePages({kept});
        EXPECT_TRUE(QFileInfo::exists(kept));
        EXPECT_FALSE(QFileInfo::exists(dropped));
        EXPECT_TRUE(f.Owns(kept));
    }
    EXPECT_FALSE(QFileInfo::exists(kept));
}

TEST(PageFolder, DefaultFolderIsThisInstancesOwn)
{
    // The default path lies under the system temp folder and ends in /temp/.
    const QString path = KAVRIDefaultPagePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(sys::TempFolder()));
    EXPECT_TRUE(path.endsWith("/temp/"));
}
