/*
 * Tests cover DeleteFolder, the rubber-band selection's drawing and the busy message box. Each
 * DeleteFolder test builds a small tree with makeTree under a QTemporaryDir, calls DeleteFolder,
 * then checks both what is gone and what must survive. The trash test points HOME and
 * XDG_DATA_HOME into the temporary folder so that an undoable delete lands in a trash owned by the
 * test. The drawing tests render with makeScreenshot and inspect single pixels for colour, alpha
 * or darkness.
 */
#include "draw/u_KAVRI2DDrawClass.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates root/sub/deeper holding one one-byte file, so a delete must recurse two levels. A failed
// ASSERT here returns from this helper only, not from the calling test.
void makeTree(const QString& root)
{
    ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
    QFile f(root + "/sub/deeper/page.OBT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(DeleteFolder, DeletesWithOrWithoutTrailingSlash)
{
    QTemporaryDir tmp;
    // Covers no slash, one slash and two slashes. Each pass rebuilds the tree because the previous
    // pass deleted it.
    for (const QString& suffix : {QString(), QStringLiteral("/"), QStringLiteral("//")}) {
        const QString folder = tmp.path() + "/temp";
        makeTree(folder);
        EXPECT_TRUE(DeleteFolder(folder + suffix, false)) << suffix.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST(DeleteFolder, RefusesWhatMustNeverGo)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/plain.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // Each entry must return false: the empty path, the root, home with or without a slash, a path
    // that resolves above home, a missing folder and a plain file.
    const QString refused[] = {
        QString(),
        QStringLiteral("/"),
        QStringLiteral("//"),
        QDir::homePath(),
        QDir::homePath() + "/",
        QDir::homePath() + "/..", // a parent of home
        tmp.path() + "/missing",
        file, // not a folder
    };
    for (const QString& path : refused)
        EXPECT_FALSE(DeleteFolder(path, false)) << path.toStdString();
    // The refusals must also leave the file and home in place, not merely report failure.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath()));
}

TEST(DeleteFolder, LongPathsAreNotCutShort)
{
    QTemporaryDir tmp;
    QString folder = tmp.path();
    // Each pass adds a 38-character segment until the path is at least 700 characters long.
    while (folder.size() < 700)
        folder += "/a_rather_long_folder_name_for_testing";
    makeTree(folder);
    ASSERT_TRUE(QFileInfo::exists(folder + "/sub/deeper/page.OBT"));
    EXPECT_TRUE(DeleteFolder(folder, false));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(DeleteFolder, LinkIsRemovedNotItsTarget)
{
    QTemporaryDir tmp;
    const QString target = tmp.path() + "/keep";
    makeTree(target);
    const QString folder = tmp.path() + "/temp";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two links to one target: one sits inside the folder being deleted, the other is deleted
    // directly with a trailing slash. The target's file must outlive both.
    ASSERT_TRUE(QFile::link(target, folder + "/inside-link"));
    ASSERT_TRUE(QFile::link(target, tmp.path() + "/top-link"));

    EXPECT_TRUE(DeleteFolder(folder, false));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(DeleteFolder(tmp.path() + "/top-link/", false));
    // isSymLink is used because exists follows the link and would look at the target instead.
    EXPECT_FALSE(QFileInfo(tmp.path() + "/top-link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + "/sub/deeper/page.OBT"));
}

TEST(RubberBand, DashedOutlineWithoutGripsOrNothingWhenHidden)
{
    TKAVRISelection band;
    band.setSize(60, 40);
    const QImage shown = band.makeScreenshot();
    // Somewhere along the top edge the dashes show in the band's blue; inside, where grips would
    // be drawn, it stays clear.
    bool blue = false;
    // At least one pixel in row 1 must match the colour exactly. Dashes leave gaps, so no single
    // pixel is checked.
    for (int x = 0; x < 60; ++x)
        blue = blue || shown.pixel(x, 1) == 0xFF1072C5u;
    EXPECT_TRUE(blue);
    // Every pixel at least 5 pixels in from each edge must be fully transparent.
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 55; ++x)
            ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << x << "," << y;

    // Once hidden, not even the outline may be drawn.
    band.SetHideSelection(true);
    const QImage hidden = band.makeScreenshot();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(qAlpha(hidden.pixel(x, y)), 0);
}

TEST(BusyBox, ShowsItsTextOnItsFill)
{
    TKAVRI2DMsg box;
    box.setSize(300, 50);
    box.setFill(ui::Brush::solid(QColor::fromRgba(0xFFE0E0E0)));
    box.setStroke(ui::Brush::none());
    EXPECT_EQ(box.Text(), QString());
    const QImage empty = box.makeScreenshot();
    // The centre pixel must carry the fill exactly, which also shows the stroke was switched off.
    EXPECT_EQ(empty.pixel(150, 25), 0xFFE0E0E0u);
    EXPECT_EQ(qAlpha(empty.pixel(0, 0)), qAlpha(empty.pixel(299, 49))); // rounded alike at both ends
    // Corner alpha below 255 shows the corners are rounded rather than square.
    EXPECT_LT(qAlpha(empty.pixel(0, 0)), 255);

    box.SetText(QStringLiteral("Loading..."));
    EXPECT_EQ(box.Text(), QStringLiteral("Loading..."));
    const QImage text = box.makeScreenshot();
    // Counts pixels darker than gray 100. The fill is far lighter, so more than 20 of them means
    // text was drawn.
    int dark = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 300; ++x)
            dark += qGray(text.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}

TEST(DeleteFolder, AllowUndoMovesToTheTrash)
{
    // A private home and data folder (not made yet), so that the trash is the test's own.
    QTemporaryDir tmp;
    // Results are captured while the redirection holds, and the environment is restored before any
    // check runs.
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", tmp.path().toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + "/share").toUtf8());
    const QString folder = tmp.path() + "/work/temp";
    makeTree(folder);
    const bool ok = DeleteFolder(folder, true);
    const bool trashed = QFileInfo::exists(tmp.path() + "/share/Trash/files/temp/sub/deeper/page.OBT");
    qputenv("HOME", oldHome);
    // An unset variable reads back as empty, so an empty saved value is restored by unsetting.
    if (oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(trashed);
    // Guards against the trash being created relative to the working directory.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/files/temp"));
}
