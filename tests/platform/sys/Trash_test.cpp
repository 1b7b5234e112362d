// The desktop trash: where a fresh account has none, it is made (open to the user alone) and the
// file goes into it; only a trash that cannot be made leaves the file where it was.
#include "platform/sys/Trash.h"
#include "support/DataHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t Rights(const QString& APath)
{
    struct stat st {};
    if (stat(QFile::encodeName(APath).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

void Touch(const QString& APath)
{
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("page");
}

// Trashes APath with the desktop's data folder at AData, from another current folder, which must
// stay empty: nothing may land under it.
sys::TrashResult TrashFromElsewhere(const QString& APath, const QString& AData)
{
    DataHome dataHome(AData);
    QTemporaryDir current;
    const QString wasCurrent = QDir::currentPath();
    QDir::setCurrent(current.path());
    const sys::TrashResult result = sys::MoveToTrash(APath);
    QDir::setCurrent(wasCurrent);
    EXPECT_TRUE(QDir(current.path()).isEmpty()) << "nothing lands under the current folder";
    return result;
}

}

TEST(MoveToTrash, AMissingTrashIsMadeForTheUserAloneAndTakesTheFile)
{
    QTemporaryDir home;
    Touch(home.filePath("page.jpg"));
    ASSERT_EQ(chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    // A fresh account: neither ".local" nor "share" stands yet.
    const QString data = home.filePath(".local/share");
    EXPECT_EQ(TrashFromElsewhere(home.filePath("page.jpg"), data), sys::TrashResult::Moved);
    EXPECT_FALSE(QFile::exists(home.filePath("page.jpg")));
    EXPECT_TRUE(QFile::exists(data + "/Trash/files/page.jpg"));
    EXPECT_TRUE(QFile::exists(data + "/Trash/info/page.jpg.trashinfo"));
    for (const char* made : { ".local", ".local/share", ".local/share/Trash", ".local/share/Trash/files", ".local/share/Trash/info" })
        EXPECT_EQ(Rights(home.filePath(made)), mode_t(0700)) << made;
    EXPECT_EQ(Rights(home.path()), mode_t(0755)) << "a folder that stood keeps its rights";
}

TEST(MoveToTrash, ATrashThatCannotBeMadeKeepsTheFile)
{
    QTemporaryDir home;
    Touch(home.filePath("page.jpg"));
    // A file stands where the data folder would have to be made: no rights help there.
    Touch(home.filePath("local"));
    EXPECT_EQ(TrashFromElsewhere(home.filePath("page.jpg"), home.filePath("local/share")), sys::TrashResult::NoTrash);
    EXPECT_TRUE(QFile::exists(home.filePath("page.jpg")));
}

TEST(MoveToTrash, AStandingTrashIsUsedAsItIs)
{
    QTemporaryDir home;
    Touch(home.filePath("page.jpg"));
    ASSERT_TRUE(QDir(home.path()).mkpath("share/Trash/files"));
    ASSERT_TRUE(QDir(home.path()).mkpath("share/Trash/info"));
    ASSERT_EQ(chmod(QFile::encodeName(home.filePath("share/Trash")).constData(), 0750), 0);
    EXPECT_EQ(TrashFromElsewhere(home.filePath("page.jpg"), home.filePath("share")), sys::TrashResult::Moved);
    EXPECT_TRUE(QFile::exists(home.filePath("share/Trash/files/page.jpg")));
    EXPECT_EQ(Rights(home.filePath("share/Trash")), mode_t(0750));
}
