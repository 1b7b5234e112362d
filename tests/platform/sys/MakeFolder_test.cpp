/*
 * Checks that sys::MakeFolders creates a whole chain of missing folders and accepts one that
 * already stands. On failure it must return false and set the reason to the system's strerror
 * text: EEXIST when a plain file blocks the path, and EACCES below a folder that ReadOnlyFolder
 * has made unwritable.
 */
#include "platform/sys/MakeFolder.h"
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Gives the expected reason exactly as strerror words it in the current locale, so the comparison
// holds whatever language the system uses.
QString reason(int AErrno)
{
    return QString::fromLocal8Bit(std::strerror(AErrno));
}

}

TEST(MakeFolders, MakesEveryMissingParentAndNamesWhyOneCannotBe)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        QString path;
        bool made;
        QString why;
    };
    const Case cases[] = {
        { "three levels at once", dir.filePath("one/two/three"), true, {} },
        { "standing already", dir.path(), true, {} },
        { "a file in the way", dir.filePath("a-file/below"), false, reason(EEXIST) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_EQ(sys::MakeFolders(c.path, &why), c.made);
        // The path must be a folder exactly when creation is reported as done, so in the file case
        // nothing may have turned into a folder.
        EXPECT_EQ(QFileInfo(c.path).isDir(), c.made);
        EXPECT_EQ(why.toStdString(), c.why.toStdString());
    }
    // A folder that may not be written to: the system's reason, not a missing file.
    QString why;
    bool made = true;
    {
        // The block limits readOnly to this one call; only the result and the reason are kept and
        // checked after it ends.
        const ReadOnlyFolder readOnly(dir.filePath("locked"));
        made = sys::MakeFolders(dir.filePath("locked/2026-01-01"), &why);
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(why.toStdString(), reason(EACCES).toStdString());
}
