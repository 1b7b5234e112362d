// test-needs: fake_gfx_resources
#include "common/unitTools.h"

#include "platform/gfx/Resources.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList listed(const QString& folder, const QString& like, const QString& exts)
{
    TWorkTool tool;
    QStringList out { QStringLiteral("left over") };
    if (like.isNull())
        tool.GetFileList(out, folder, exts);
    else
        tool.GetFileListLike(out, folder, like, exts);
    return out;
}

} // namespace

TEST(unitTools, InitializationSetsProgramFolderAndShutterSound)
{
    sys::setAppPathForTesting(QStringLiteral("/srv/vornview"));
    unitTools_Initialization();
    sys::setAppPathForTesting(QString());
    ASSERT_NE(WorkTool, nullptr);
    EXPECT_EQ(WorkTool->BinaryFolder, QStringLiteral("/srv/vornview/"));
    EXPECT_EQ(WorkTool->ShutterSound, QStringLiteral("/srv/vornview/Shutter.wav"));
    unitTools_Finalization();
    EXPECT_EQ(WorkTool, nullptr);
}

TEST(unitTools, ByteToHex)
{
    TWorkTool tool;
    struct Case {
        uint8_t value;
        const char* text;
    };
    for (const Case& c : { Case { 0, "00" }, Case { 15, "0F" }, Case { 16, "10" }, Case { 171, "AB" }, Case { 255, "FF" } })
        EXPECT_EQ(tool.ByteToHex(c.value), QString::fromLatin1(c.text)) << int(c.value);
}

TEST(unitTools, HexToByte)
{
    TWorkTool tool;
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : { Case { "00", 0 }, Case { "0F", 15 }, Case { "ff", 255 }, Case { "aB", 171 }, Case { "80E0", 128 },
             // not two hexadecimal digits
             Case { "", 0 }, Case { "F", 0 }, Case { "G1", 0 }, Case { "1 ", 0 }, Case { "-1", 0 } })
        EXPECT_EQ(tool.HexToByte(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(unitTools, ColourTexts)
{
    TWorkTool tool;
    EXPECT_EQ(tool.ColorWithAlpha(QStringLiteral("#FFE0E0E0"), 128), QStringLiteral("#80E0E0E0"));
    EXPECT_EQ(tool.ColorWithAlpha(QStringLiteral("#00123456"), 255), QStringLiteral("#FF123456"));
    EXPECT_EQ(tool.AlphaOf(QStringLiteral("#80E0E0E0")), 128);
    EXPECT_EQ(tool.AlphaOf(QStringLiteral("#FFE0E0E0")), 255);
    EXPECT_EQ(tool.AlphaOf(QStringLiteral("#00E0E0E0")), 0);
}

TEST(unitTools, FileListLikeMatchesNamePartAndWholeExtension)
{
    QTemporaryDir dir;
    for (const char* name : { "Book_00001.jpg", "MyBook.JPG", "book_00002.jpg", "Book.jpeg", "Book", "Book.jp", "Booklet.jpgx", "Other.jpg" })
        touch(dir.filePath(QString::fromLatin1(name)));
    EXPECT_EQ(listed(dir.path() + u'/', QStringLiteral("Book"), QStringLiteral(".jpg")), (QStringList { "Book_00001.jpg", "MyBook.JPG" }));
}

TEST(unitTools, FileListLikeListsFilesOnlyAndNothingForAnEmptyNamePart)
{
    QTemporaryDir dir;
    for (const char* name : { "Book_00001.jpg", "Other.jpg" })
        touch(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkdir(QStringLiteral("Book_folder.jpg"));
    struct Case {
        QString like;
        QStringList names;
    };
    const Case cases[] = {
        { QStringLiteral("Book"), { "Book_00001.jpg" } }, // the folder is no page
        { QStringLiteral(".jpg"), { "Book_00001.jpg", "Other.jpg" } },
        { QStringLiteral(""), {} }, // every name contains the empty text
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(dir.path(), c.like, QStringLiteral(".jpg")), c.names) << c.like.toStdString();
    // The plain list is not narrowed by any of this: every entry with the extension, folders too.
    EXPECT_EQ(listed(dir.path(), QString(), QStringLiteral(".jpg")), (QStringList { "Book_00001.jpg", "Book_folder.jpg", "Other.jpg" }));
}

TEST(unitTools, FileListTakesSeveralExtensions)
{
    QTemporaryDir dir;
    for (const char* name : { "a.jpg", "b.BMP", "c.png", "d", "e.jp", "f.g", "g.jpgx", "h." })
        touch(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkdir(QStringLiteral("sub.jpg"));
    struct Case {
        const char* exts;
        QStringList names;
    };
    const Case cases[] = {
        { ".jpg.bmp", { "a.jpg", "b.BMP", "sub.jpg" } },
        { ".JPG", { "a.jpg", "sub.jpg" } },
        // a listed extension must be whole: .jp and .g are pieces of .jpg, .jpg a piece of .jpgx
        { ".jpgx", { "g.jpgx" } },
        { ".png;.jp", { "c.png", "e.jp" } },
        { "", {} },
        { ".", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(dir.path(), QString(), QString::fromLatin1(c.exts)), c.names) << c.exts;
    EXPECT_TRUE(listed(dir.filePath("missing"), QString(), QStringLiteral(".jpg")).isEmpty());
}

TEST(unitTools, SpecialFolders)
{
    TWorkTool tool;
    const QByteArray old = qgetenv("VORNVIEW_PROGRAM_FILES");
    qputenv("VORNVIEW_PROGRAM_FILES", "/tmp/some where");
    EXPECT_EQ(tool.GetProgramFiles(), QStringLiteral("/tmp/some where/"));
    qunsetenv("VORNVIEW_PROGRAM_FILES");
    // Unset, the program folder: a build tree finds its own outside components.
    sys::setAppPathForTesting(QStringLiteral("/tmp/prog dir"));
    EXPECT_EQ(tool.GetProgramFiles(), QStringLiteral("/tmp/prog dir/"));
    sys::setAppPathForTesting(QString());
    if (!old.isEmpty())
        qputenv("VORNVIEW_PROGRAM_FILES", old);
    EXPECT_TRUE(tool.GetWindowsDir().endsWith(u'/'));

    QTemporaryDir home;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QFile dirs(home.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();
    const QString documents = tool.GetMyDocuments();
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(documents, home.path() + QStringLiteral("/Papers/"));
}

TEST(unitTools, LoadResFindsPicturesByName)
{
    const QString rcc = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/gfx_resources.rcc");
    ASSERT_TRUE(QResource::registerResource(rcc)) << rcc.toStdString();
    TWorkTool tool;
    gfx::Bitmap b;
    tool.LoadRes(QStringLiteral("RES_TEST_HALF_RED"), b);
    EXPECT_EQ(b.width(), 2);
    EXPECT_EQ(b.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b.pixel(1, 1) >> 24, 0x80u);

    gfx::Bitmap untouched(3, 3);
    EXPECT_THROW(tool.LoadRes(QStringLiteral("RES_NO_SUCH_PICTURE"), untouched), gfx::ResourceError);
    EXPECT_THROW(tool.LoadRes(QString(), untouched), gfx::ResourceError);
    // a name cannot reach outside the pictures' prefix
    EXPECT_THROW(tool.LoadRes(QStringLiteral("../png/RES_TEST_HALF_RED"), untouched), gfx::ResourceError);
    EXPECT_EQ(untouched.width(), 3);
    QResource::unregisterResource(rcc);
}

TEST(unitTools, LoadResDrawsTheProgramsArtworkByName)
{
    TWorkTool tool;
    for (const char* name : { "RES_SPOTLIGHT_ALPHA_DEC", "RES_SPOTLIGHT_ALPHA_INC", "RES_SPOTLIGHT_SHAPE", "RES_SPOTLIGHT_RESIZING", "RES_SPOTLIGHT_CLOSE",
             "EnglishRES_PNG_N_CREATEPDF", "EnglishRES_PNG_D_CREATEVORNZOOM" }) {
        gfx::Bitmap b;
        ASSERT_NO_THROW(tool.LoadRes(QString::fromLatin1(name), b)) << name;
        EXPECT_FALSE(b.isEmpty()) << name;
        bool drawn = false;
        for (int y = 0; y < b.height() && !drawn; ++y)
            for (int x = 0; x < b.width() && !drawn; ++x)
                drawn = (b.pixel(x, y) >> 24) != 0;
        EXPECT_TRUE(drawn) << name;
    }
    gfx::Bitmap close;
    tool.LoadRes(QStringLiteral("RES_SPOTLIGHT_CLOSE"), close);
    EXPECT_EQ(close.width(), 32);
    EXPECT_EQ(close.height(), 32);
}
