// test-needs: fake_gfx_resources
#include "common/unitTools.h"

#include "platform/core/FloatingPoint.h"
#include "platform/gfx/Resources.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Object.h"

#include <QCoreApplication>
#include <cfenv>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    QFile f(path);
    // Opening WriteOnly is enough to create an empty file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList listed(const QString& folder, const QString& like, const QString& exts)
{
    TWorkTool tool;
    // The list starts with a stray entry, so each test also checks that the listing clears its
    // output first. A null `like` selects GetFileList. Any other value, even an empty one, selects
    // GetFileListLike.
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
    // The test path is set only for the call and reset right after, so later tests see the real
    // folder. The tool must store it with a trailing slash.
    sys::setAppPathForTesting(QStringLiteral("/srv/vornview"));
    unitTools_Initialization();
    sys::setAppPathForTesting(QString());
    // Initialization creates the global WorkTool, and Finalization must reset the pointer to null.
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
    // The result is always two uppercase digits, with a leading zero below 16.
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
    // Lowercase and mixed case parse. With more than two characters only the first two count, so
    // "80E0" gives 0x80 = 128. Anything that does not start with two hex digits gives 0.
    for (const Case& c : { Case { "00", 0 }, Case { "0F", 15 }, Case { "ff", 255 }, Case { "aB", 171 }, Case { "80E0", 128 },
             // not two hexadecimal digits
             Case { "", 0 }, Case { "F", 0 }, Case { "G1", 0 }, Case { "1 ", 0 }, Case { "-1", 0 } })
        EXPECT_EQ(tool.HexToByte(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(unitTools, ColourTexts)
{
    TWorkTool tool;
    // ColorWithAlpha replaces the two digits after '#' with the alpha in hex, so 128 becomes 80
    // and 255 becomes FF. AlphaOf reads those two digits back.
    EXPECT_EQ(tool.ColorWithAlpha(QStringLiteral("#FFE0E0E0"), 128), QStringLiteral("#80E0E0E0"));
    EXPECT_EQ(tool.ColorWithAlpha(QStringLiteral("#00123456"), 255), QStringLiteral("#FF123456"));
    EXPECT_EQ(tool.AlphaOf(QStringLiteral("#80E0E0E0")), 128);
    EXPECT_EQ(tool.AlphaOf(QStringLiteral("#FFE0E0E0")), 255);
    EXPECT_EQ(tool.AlphaOf(QStringLiteral("#00E0E0E0")), 0);
}

TEST(unitTools, FileListLikeMatchesNamePartAndExtension)
{
    QTemporaryDir dir;
    for (const char* name : { "Book_00001.jpg", "MyBook.JPG", "book_00002.jpg", "Book.jpeg", "Book", "Book.jp", "Booklet.jpgx", "Other.jpg" })
        touch(dir.filePath(QString::fromLatin1(name)));
    // ".jp" occurs in ".jpg"; ".jpeg" and ".jpgx" do not.
    EXPECT_EQ(listed(dir.path() + u'/', QStringLiteral("Book"), QStringLiteral(".jpg")), (QStringList { "Book.jp", "Book_00001.jpg", "MyBook.JPG" }));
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
    // The like variant skips folders and returns nothing for an empty name part. The name part
    // ".jpg" matches both files because it is searched for in the whole name.
    for (const Case& c : cases)
        EXPECT_EQ(listed(dir.path(), c.like, QStringLiteral(".jpg")), c.names) << c.like.toStdString();
    // The plain list is not narrowed by any of this: every entry with the extension, folders too.
    EXPECT_EQ(listed(dir.path(), QString(), QStringLiteral(".jpg")), (QStringList { "Book_00001.jpg", "Book_folder.jpg", "Other.jpg" }));
}

TEST(unitTools, FileListTakesTheEntriesWhoseExtensionOccursInTheText)
{
    QTemporaryDir dir;
    for (const char* name : { "a.jpg", "b.BMP", "c.png", "d", "e.jp", "f.g", "g.jpgx", "h." })
        touch(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkdir(QStringLiteral("sub.jpg"));
    struct Case {
        const char* exts;
        QStringList names;
    };
    // An entry is kept when its own extension, dot included, occurs anywhere in the text, ignoring
    // case. So "e.jp" fits inside ".jpg", while "g.jpgx" needs ".jpgx" in the text.
    const Case cases[] = {
        { ".jpg.bmp", { "a.jpg", "b.BMP", "e.jp", "sub.jpg" } }, // ".g" does not occur: no dot before g
        { ".JPG", { "a.jpg", "e.jp", "sub.jpg" } },
        { ".jpgx", { "a.jpg", "e.jp", "g.jpgx", "sub.jpg" } },
        { ".g.png", { "c.png", "f.g" } },
        { ".png;.jp", { "c.png", "e.jp" } },
        { "jpg", {} }, // an extension is taken with its dot
        { "", {} },
        { ".", {} }, // "h." ends in its dot: no extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(dir.path(), QString(), QString::fromLatin1(c.exts)), c.names) << c.exts;
    // A missing folder gives an empty list, and the stray entry is cleared too.
    EXPECT_TRUE(listed(dir.filePath("missing"), QString(), QStringLiteral(".jpg")).isEmpty());
}

TEST(unitTools, SpecialFolders)
{
    TWorkTool tool;
    // The old value is saved so it can be restored afterwards. A set variable wins and gets a
    // trailing slash.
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
    // Only the trailing slash is checked, since the folder itself differs from machine to machine.
    EXPECT_TRUE(tool.GetWindowsDir().endsWith(u'/'));

    QTemporaryDir home;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    // HOME and XDG_CONFIG_HOME both point at the temporary folder, so user-dirs.dirs is read from
    // there and its $HOME expands to that folder. Both are restored before the comparison.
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
    // The fake picture bundle is found through VORNVIEW_BINARY_DIR and is registered only for this
    // test.
    const QString rcc = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/gfx_resources.rcc");
    ASSERT_TRUE(QResource::registerResource(rcc)) << rcc.toStdString();
    TWorkTool tool;
    gfx::Bitmap b;
    tool.LoadRes(QStringLiteral("RES_TEST_HALF_RED"), b);
    EXPECT_EQ(b.width(), 2);
    EXPECT_EQ(b.pixel(0, 0), 0xFF00FF00u);
    // Alpha is the top byte of a pixel, so shifting by 24 reads it.
    EXPECT_EQ(b.pixel(1, 1) >> 24, 0x80u);

    gfx::Bitmap untouched(3, 3);
    // A failed load throws gfx::ResourceError and leaves the target bitmap as it was, which the
    // width check of 3 confirms.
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
    // Each name must load without throwing, be non-empty and have at least one pixel with non-zero
    // alpha, so a fully transparent picture fails.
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

TEST(unitTools, FolderListSkipsHiddenReadOnlyAndLinkedFolders)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    for (const char* name : { "Plain", "another", ".hidden", "locked" })
        ASSERT_TRUE(d.mkdir(QString::fromLatin1(name)));
    // locked loses its write bit here. The bit is given back at the end so QTemporaryDir can
    // delete the folder.
    QFile::setPermissions(d.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    ASSERT_TRUE(QFile::link(d.filePath("Plain"), d.filePath("linked")));
    touch(d.filePath("file.txt"));
    TWorkTool tool;
    QStringList out { QStringLiteral("left over") };
    // Only the visible, writable, unlinked folders come back: .hidden, locked, linked and file.txt
    // are all dropped.
    tool.GetFolderList(out, dir.path() + u'/');
    EXPECT_EQ(out, (QStringList { "another", "Plain" }));
    // A missing folder clears the list instead of keeping the previous result.
    tool.GetFolderList(out, d.filePath("missing"));
    EXPECT_TRUE(out.isEmpty());
    QFile::setPermissions(d.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(unitTools, FolderOperationsWorkOnTheFolderAndTellFailure)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("src/inner")));
    touch(d.filePath("src/inner/page.jpg"));
    TWorkTool tool;
    // A trailing separator is ignored.
    EXPECT_TRUE(tool.DirCopy(d.filePath("src/"), d.filePath("copy")));
    EXPECT_TRUE(QFileInfo::exists(d.filePath("copy/inner/page.jpg")));
    EXPECT_TRUE(tool.DirRename(d.filePath("copy"), d.filePath("renamed")));
    EXPECT_FALSE(QFileInfo::exists(d.filePath("copy")));
    ASSERT_TRUE(d.mkdir(QStringLiteral("target")));
    // DirMove places the source inside the target folder under its own name, rather than replacing
    // the target.
    EXPECT_TRUE(tool.DirMove(d.filePath("renamed"), d.filePath("target")));
    EXPECT_TRUE(QFileInfo::exists(d.filePath("target/renamed/inner/page.jpg")));
    EXPECT_FALSE(QFileInfo::exists(d.filePath("renamed")));
    EXPECT_TRUE(tool.DirDelete(d.filePath("target")));
    EXPECT_FALSE(QFileInfo::exists(d.filePath("target")));
    // Failures: nothing there, into itself, a name taken.
    EXPECT_FALSE(tool.DirDelete(d.filePath("target")));
    // Copying or renaming a folder into its own subfolder is refused, and so is moving a folder
    // onto itself. The source survives every refusal.
    EXPECT_FALSE(tool.DirCopy(d.filePath("src"), d.filePath("src/inner")));
    EXPECT_FALSE(tool.DirMove(d.filePath("src"), d.filePath("src")));
    EXPECT_FALSE(tool.DirRename(d.filePath("src"), d.filePath("src/inner")));
    EXPECT_TRUE(QFileInfo::exists(d.filePath("src/inner/page.jpg")));
}

TEST(unitTools, WorkPathIsInTheDocumentsFolder)
{
    TWorkTool tool;
    // GetMyDocuments ends in a slash, so the fixed subfolder name is appended directly.
    EXPECT_EQ(tool.GetWorkPath(), tool.GetMyDocuments() + QStringLiteral("VornView_AF/"));
}

TEST(unitTools, MaxMonitorSizeTakesTheLargestWidthAndHeightApart)
{
    struct Case {
        QList<QSize> monitors;
        QSize max;
    };
    // Width and height are maximised separately. A 1080x1920 monitor beside a 1920x1080 one gives
    // 1920x1920, a size no single monitor has. An empty list gives 0x0.
    const Case cases[] = {
        { {}, QSize(0, 0) },
        { { QSize(1920, 1080) }, QSize(1920, 1080) },
        { { QSize(1280, 1024), QSize(1920, 1080) }, QSize(1920, 1080) },
        { { QSize(1080, 1920), QSize(1920, 1080) }, QSize(1920, 1920) }, // one turned
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWorkTool::MaxMonitorSize(c.monitors), c.max) << c.monitors.size();
}

namespace {

// Notes the order in which instances go.
struct Counted {
    explicit Counted(int AId, std::vector<int>& AGone)
        : id(AId)
        , gone(AGone)
    {
    }
    ~Counted() { gone.push_back(id); }
    int id;
    // gone is a reference, so the vector must outlive every instance. The tests declare it before
    // any Counted.
    std::vector<int>& gone;
};

}

TEST(unitTools, ObjectListsAreFreedLastFirst)
{
    std::vector<int> gone;
    // The null entry is skipped. Owned objects are deleted from the end, so id 3 goes before id 1,
    // and then the list is emptied.
    QList<QPair<QString, Counted*>> strings { { "a", new Counted(1, gone) }, { "b", nullptr }, { "c", new Counted(3, gone) } };
    TWorkTool::StringObjectListClear(strings, true);
    EXPECT_TRUE(strings.isEmpty());
    EXPECT_EQ(gone, (std::vector<int> { 3, 1 }));

    gone.clear();
    Counted kept(9, gone);
    QList<QPair<QString, Counted*>> notOwned { { "k", &kept } };
    // Without ownership the list is still emptied, but kept is not deleted.
    TWorkTool::StringObjectListClear(notOwned, false);
    EXPECT_TRUE(notOwned.isEmpty());
    EXPECT_TRUE(gone.empty());

    std::vector<Counted*> objects { new Counted(1, gone), nullptr, new Counted(3, gone) };
    // ObjectListClear also deletes back to front, but it keeps the vector's size and nulls each
    // slot.
    TWorkTool::ObjectListClear(objects, true);
    EXPECT_EQ(gone, (std::vector<int> { 3, 1 }));
    // The places stay, empty: nothing is left pointing at a freed object.
    EXPECT_EQ(objects, (std::vector<Counted*> { nullptr, nullptr, nullptr }));
    std::vector<Counted*> alone { &kept };
    // Without ownership the pointer stays in its slot and nothing is deleted, so gone still holds
    // only the two earlier ids.
    TWorkTool::ObjectListClear(alone, false);
    EXPECT_EQ(alone, (std::vector<Counted*> { &kept }));
    EXPECT_EQ(gone.size(), 2u);
}

TEST(unitTools, RemovedChildrenAreHandedOverAlive)
{
    ui::Object parent;
    std::vector<ui::Object*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(new ui::Object(&parent));
        made.back()->setTag(i);
    }
    // Every child is detached from parent and returned in child order with its parent cleared. The
    // tags show each child came back intact.
    auto taken = TWorkTool::vgRemoveChildren(&parent);
    EXPECT_TRUE(parent.children().empty());
    ASSERT_EQ(taken.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[i].get(), made[i]);
        EXPECT_EQ(taken[i]->parent(), nullptr);
        EXPECT_EQ(taken[i]->tag(), i);
    }
    EXPECT_TRUE(TWorkTool::vgRemoveChildren(&parent).empty());
    // A parent with no children left and a null parent both give an empty result.
    EXPECT_TRUE(TWorkTool::vgRemoveChildren(nullptr).empty());
}

TEST(unitTools, EncodedTextsAreHexadecimalAndComeBackWithTheirKey)
{
    const QString texts[] = { QString(), QStringLiteral("VornView"), QStringLiteral("수업 자료 2024"), QString::fromUtf8("\xF0\x9F\x93\xB7 a\0b", 8), QStringLiteral("aaaaaaaa") };
    // Each character becomes four hex digits, so the coded length is four times the text's.
    // Decoding with the same key must restore the text, including non-ASCII text and an embedded
    // zero character. Lowercase digits must decode too.
    for (uint16_t key : { uint16_t(0), uint16_t(1), uint16_t(0x1234), uint16_t(0xFFFF) }) {
        for (const QString& text : texts) {
            const QString coded = TWorkTool::EncodeStr(text, key);
            EXPECT_EQ(coded.size(), text.size() * 4);
            for (const QChar c : coded)
                EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << coded.toStdString();
            EXPECT_EQ(TWorkTool::DecodeStr(coded, key), text) << key;
            EXPECT_EQ(TWorkTool::DecodeStr(coded.toLower(), key), text);
        }
    }
    const QString text = QStringLiteral("aaaaaaaa");
    const QString coded = TWorkTool::EncodeStr(text, 0x1234);
    EXPECT_NE(coded, TWorkTool::EncodeStr(text, 0x1235));
    // The coding depends on position as well as key, so the same letter in two places gives
    // different digits. A wrong key must not restore the text.
    EXPECT_NE(coded.left(4), coded.mid(4, 4)); // the same letter twice is not coded alike
    EXPECT_NE(TWorkTool::DecodeStr(coded, 0x4321), text);
    // A length that is not a multiple of four, a non-hex digit or a trailing space makes DecodeStr
    // return empty text.
    for (const char* bad : { "ABC", "00G1", "0041 " })
        EXPECT_TRUE(TWorkTool::DecodeStr(QString::fromLatin1(bad), 7).isEmpty()) << bad;
}

TEST(unitTools, RegisterToStartProgramWritesAnAutostartEntryForThisProgram)
{
    QTemporaryDir config;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is redirected so the entry is written under the temporary folder. It is
    // restored before any assertion can end the test.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TWorkTool tool;
    const bool written = tool.RegisterToStartProgram();
    if (old.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
    ASSERT_TRUE(written);
    QFile f(config.path() + QStringLiteral("/autostart/vornview.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=My App")));
    // Exec must be the running binary's own path, so the entry starts this program.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=") + QCoreApplication::applicationFilePath())) << lines.join(u'|').toStdString();
}

TEST(unitTools, ShutdownAsksTheSessionManagerWithAnArgumentVector)
{
    struct Case {
        uint32_t timeOut;
        bool force, reboot;
        QStringList command;
    };
    // With no delay systemctl is used, and force adds --ignore-inhibitors. With a delay
    // /sbin/shutdown gets the delay in whole minutes, rounded up (60 s gives +1, 61 s gives +2),
    // and force adds no flag.
    const Case cases[] = {
        { 0, false, false, { "systemctl", "poweroff" } },
        { 0, true, true, { "systemctl", "reboot", "--ignore-inhibitors" } },
        { 1, false, false, { "/sbin/shutdown", "--poweroff", "--no-wall", "+1" } },
        { 60, true, true, { "/sbin/shutdown", "--reboot", "--no-wall", "+1" } },
        { 61, false, true, { "/sbin/shutdown", "--reboot", "--no-wall", "+2" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWorkTool::ShutdownCommand(c.timeOut, c.force, c.reboot), c.command) << c.timeOut;

    sys::ProcessLauncherDouble launcher;
    TWorkTool tool;
    // The double answers launches as finished with exit code 0. ShutdownComputer must then succeed
    // after one blocking call that has a time limit.
    launcher.answer.finished = true;
    launcher.answer.exitCode = 0;
    EXPECT_TRUE(tool.ShutdownComputer(0, false, true));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("systemctl"));
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList { "reboot" });
    EXPECT_EQ(launcher.calls[0].wait, sys::ProcessWait::Block);
    EXPECT_GT(launcher.calls[0].timeoutMs, 0);
    // A non-zero exit code, and then a launch that never started, must each make ShutdownComputer
    // return false.
    launcher.answer.exitCode = 1; // refused
    EXPECT_FALSE(tool.ShutdownComputer(0, false, false));
    launcher.answer.started = false;
    launcher.answer.finished = false;
    EXPECT_FALSE(tool.ShutdownComputer(0, false, false));
}

TEST(unitTools, TheDownPictureIsTheHotOneAPixelRightAndDown)
{
    ui::BitmapStateButton button;
    QImage hot(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            hot.setPixel(x, y, qRgba(40 * x + 10, 60 * y + 10, 200, 255));
    button.bitmapHot().assign(gfx::Bitmap(hot));
    // The down picture starts at 9x9 to show that ConvertDownBmp resizes it to the hot picture's
    // 4x3.
    button.bitmapDown().assign(gfx::Bitmap(QImage(9, 9, QImage::Format_ARGB32)));
    TWorkTool::ConvertDownBmp(button);
    const gfx::Bitmap& down = button.bitmapDown();
    ASSERT_EQ(down.width(), 4);
    ASSERT_EQ(down.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each down pixel copies the hot pixel one step up and left. The top row and left
            // column have nothing to copy, so they must be 0, fully transparent.
            const gfx::Color want = x == 0 || y == 0 ? 0u : gfx::Color(hot.pixel(x - 1, y - 1));
            EXPECT_EQ(down.pixel(x, y), want) << x << "," << y;
        }
}

TEST(unitTools, Disable8087StopsFloatingPointTrapsUntilEnable8087)
{
    // Divide-by-zero and invalid traps are switched on first. Disable8087 must clear them, and
    // Enable8087 must bring back exactly that set. The last line switches traps off again for
    // later tests.
    core::SetTrappedFloatingPointExceptions(FE_DIVBYZERO | FE_INVALID);
    TWorkTool tool;
    tool.Disable8087();
    EXPECT_EQ(core::TrappedFloatingPointExceptions(), 0);
    // volatile keeps the compiler from folding the division, so it really runs with the traps off.
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero)); // no signal: the default result
    tool.Enable8087();
    EXPECT_EQ(core::TrappedFloatingPointExceptions(), FE_DIVBYZERO | FE_INVALID);
    core::SetTrappedFloatingPointExceptions(0);
}

TEST(unitTools, FontListIsTheDesktopsFamiliesSortedOnce)
{
    ui::ComboBox box;
    box.addItem(QStringLiteral("left over"));
    TWorkTool tool;
    // The stray item must be gone. The box must then hold font family names of at most 32
    // characters, in strictly rising case-insensitive order, so no name appears twice.
    tool.vgMakeFontList(nullptr, box);
    ASSERT_GT(box.count(), 0);
    EXPECT_EQ(box.indexOfText(QStringLiteral("left over")), -1);
    bool nanum = false;
    for (int i = 0; i < box.count(); ++i) {
        const QString name = box.itemText(i);
        EXPECT_LE(name.size(), 32);
        if (i > 0) {
            EXPECT_LT(box.itemText(i - 1).compare(name, Qt::CaseInsensitive), 0) << name.toStdString();
        }
        nanum = nanum || name.startsWith(QStringLiteral("Nanum"));
    }
    EXPECT_TRUE(nanum); // the Korean fonts the program depends on
}
