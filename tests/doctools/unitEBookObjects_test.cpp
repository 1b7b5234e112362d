// The e-book pages: names and numbering from the folder, what a shot writes and asks, the areas'
// file and grip, and the crop from the shown picture to the camera's pixels.
#include "doctools/unitEBookObjects.h"
#include "common/u_Language.h"
#include "common/unitTools.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"
#include "support/DataHome.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/unitDefine.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ui::MessageAnswer;
using ui::MessageKind;

void touchPicture(const QString& path, QColor color = Qt::white)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    // ASSERT_TRUE in a void helper only returns from the helper; the failure is still recorded
    // against the calling test. The 40x30 size is what later tells a hand-placed page apart from
    // one the manager wrote.
    ASSERT_TRUE(image.save(path, "JPG"));
}

// The fixture shows a 2048x1536 camera frame as a 1024x768 picture at 10,20, so one shown pixel
// spans two camera pixels on each axis. The left and right areas each cover half of the shown
// picture.
class EBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        unitTools_Initialization();
        // ProgramEdition is global, so it is saved here and restored in TearDown; otherwise the
        // value 1 would carry into later tests.
        savedEdition = ProgramEdition;
        ProgramEdition = 1;
        // The trailing slash lets every test build page paths as folder + name.
        folder = work.path() + QStringLiteral("/");
        view = std::make_unique<ui::Object>();
        view->setSize(1100, 850);
        image = new TvxImage(view.get());
        // 1024x768 shown over 2048x1536 gives a scale of exactly 2 on both axes, which the crop
        // checks below depend on.
        exSetBounds(image, TexRect { 10, 20, 1024, 768 });
        // The left half of the camera picture black, the right half white.
        QImage frame(2048, 1536, QImage::Format_RGB32);
        frame.fill(Qt::white);
        {
            QPainter paint(&frame);
            // With scale 2, the left area (shown x 10 to 522) maps to camera x 0 to 1024, which is
            // exactly this black block. So a left page is dark and a right page is light.
            paint.fillRect(0, 0, 1024, 1536, Qt::black);
        }
        image->setBitmap(TvxBitmap(frame));
        left = std::make_unique<TEBookArea>(view.get(), eapLeft);
        right = std::make_unique<TEBookArea>(view.get(), eapRight);
        left->SetBounceObject(image);
        right->SetBounceObject(image);
        // The left area covers x 10 to 522 and the right area covers 522 to 1034. Together they
        // cover the shown picture with no overlap.
        left->SetAreaBounds({ 10, 20, 512, 768 });
        right->SetAreaBounds({ 522, 20, 512, 768 });
        // The manager only gets raw pointers. It is declared after left and right, so it is
        // destroyed before the areas it points to.
        manager._LeftArea = left.get();
        manager._RightArea = right.get();
    }
    void TearDown() override
    {
        ProgramEdition = savedEdition;
        unitTools_Finalization();
    }
    // QDir name filters ignore case unless QDir::CaseSensitive is given, so ".JPG" pages are
    // listed too; sorting is by name.
    QStringList pages() const { return QDir(folder).entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name); }
    // The title is set before the folder. ScanOfTheFolder uses the reverse order and expects the
    // same listing.
    void choose(const QString& title)
    {
        manager.SetWorkTitle(title);
        manager.SetWorkFolder(folder);
    }

    // Declared first, so it outlives every other member, including the areas whose destruction
    // writes the file named by EBookConfigFileName (see AreasRoundTripThroughTheirFile).
    TempHome home;
    QTemporaryDir work;
    QString folder;
    int savedEdition = 0;
    std::unique_ptr<ui::Object> view;
    TvxImage* image = nullptr;
    std::unique_ptr<TEBookArea> left, right;
    TEBookManager manager;
    // Tests read what was shown from `shown` (kind, caption, text) and set `answer` to choose the
    // reply to a question.
    ui::MessageBoxDouble boxes;
};

TEST(EBookNames, PageNumberOfName)
{
    // The number comes from the last five characters of the base name, or all of them if there are
    // fewer. Any non-digit among them gives 0; for example, "Bookmark" ends in "kmark", so its
    // number is 0.
    const struct {
        const char* name;
        int32_t page;
    } cases[] = {
        { "Book_00003.jpg", 3 },
        { "Book_00010.JPG", 10 },
        { "Bookmark.jpg", 0 },
        { "Book_123456.jpg", 23456 }, // the last five characters only
        { "My_Book_00042.jpg", 42 },
        { "Book_12a45.jpg", 0 },
        { "Book_.jpg", 0 },
        { "00007.jpg", 7 },
        { "42.jpg", 42 }, // fewer than five characters: all of them
        { "Scan 00012.jpg", 12 }, // no "_" needed
    };
    for (const auto& c : cases)
        EXPECT_EQ(EBookPageNumber(QString::fromLatin1(c.name)), c.page) << c.name;
    // Numbers are padded to five digits. A six-digit number such as 100000 is written whole, not
    // cut.
    EXPECT_EQ(EBookPageFileName(QStringLiteral("/b/Novel/"), QStringLiteral("Novel"), 7), QStringLiteral("/b/Novel/Novel_00007.jpg"));
    EXPECT_EQ(EBookPageFileName(QStringLiteral("/b/"), QStringLiteral("B"), 100000), QStringLiteral("/b/B_100000.jpg"));
}

TEST_F(EBook, ScanOfTheFolder)
{
    // LastPage is one past the highest page number found. "Book_00003" and "Book_00010" give 11,
    // and "Bookmark.jpg" counts as page 0, so it gives 1. Files under another title and non-JPEG
    // files are ignored.
    const struct {
        QStringList files;
        int32_t lastPage;
        QStringList listed;
    } cases[] = {
        { {}, 0, {} },
        { { "Book_00003.jpg", "Book_00010.JPG" }, 11, { "Book_00003.jpg", "Book_00010.JPG" } },
        { { "Bookmark.jpg" }, 1, { "Bookmark.jpg" } },
        { { "Other_00005.jpg", "Book_00001.png" }, 0, {} },
        { { "Book_99999.jpg", "Book_100000.jpg" }, 100000, { "Book_100000.jpg", "Book_99999.jpg" } },
    };
    for (const auto& c : cases) {
        // All cases share the fixture folder, so it is emptied before each case is laid out.
        for (const QString& f : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + f);
        for (const QString& f : c.files)
            touchPicture(folder + f);
        // A fresh manager per case keeps an earlier listing from carrying over.
        TEBookManager m;
        m.SetWorkFolder(folder);
        m.SetWorkTitle(QStringLiteral("Book"));
        EXPECT_EQ(m.LastPage(), c.lastPage) << c.files.join(',').toStdString();
        // Thumbnails load after the listing, so events are pumped until loading is done; only then
        // must every item have a picture.
        EXPECT_TRUE(pumpUntil([&] { return m.ThumbnailsLoaded(); }));
        QStringList listed;
        for (const auto& item : m.Items()) {
            listed << item->ItemName();
            EXPECT_FALSE(item->ItemImage().isEmpty());
        }
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(EBook, AFolderIsListedAtOnceAndItsThumbnailsFollow)
{
    // Camera-sized pages: read all at once they would hold the live picture for seconds.
    QImage page(2048, 1536, QImage::Format_RGB32);
    page.fill(Qt::darkGreen);
    ASSERT_TRUE(page.save(folder + QStringLiteral("Book_00000.jpg"), "JPG"));
    // Eleven copies plus the first page make pages 0 to 11, so LastPage is 12.
    for (int i = 1; i < 12; ++i)
        ASSERT_TRUE(QFile::copy(folder + QStringLiteral("Book_00000.jpg"), folder + QStringLiteral("Book_%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
    TvxHudListBox list;
    manager.Set_ListBox(&list);
    choose(QStringLiteral("Book"));
    ASSERT_EQ(manager.Items().size(), 12u);
    EXPECT_EQ(list.count(), 12);
    EXPECT_EQ(manager.LastPage(), 12);
    // The list is filled as soon as the folder is chosen, while page pictures are read afterwards
    // through the event loop.
    EXPECT_FALSE(manager.ThumbnailsLoaded()) << "the pages are read after the folder is chosen, not before";
    ASSERT_TRUE(pumpUntil([&] { return manager.ThumbnailsLoaded(); }));
    for (int i = 0; i < list.count(); ++i) {
        const QImage thumbnail = manager.Items()[size_t(i)]->ItemImage().image();
        // The thumbnail is kEBookThumbnailSize wide and three quarters of that high, matching the
        // 4:3 camera pages.
        EXPECT_EQ(thumbnail.size(), QSize(kEBookThumbnailSize, kEBookThumbnailSize * 3 / 4)) << i;
        EXPECT_EQ(list.item(i).view.get(), manager.Items()[size_t(i)].get()) << i;
        EXPECT_EQ(manager.Items()[size_t(i)]->ItemImageObject()->bitmap().image().size(), thumbnail.size()) << i;
        EXPECT_EQ(QColor(thumbnail.pixel(100, 75)).green(), QColor(Qt::darkGreen).green()) << i;
    }
    // A page taken meanwhile has its thumbnail at once; a closed list stops the reading.
    choose(QStringLiteral("Book"));
    boxes.answer = MessageAnswer::No;
    manager.ItemClose(manager.Items()[0].get());
    EXPECT_EQ(list.count(), 12) << "kept when the user says No";
    EXPECT_TRUE(pumpUntil([&] { return manager.ThumbnailsLoaded(); }));
    EXPECT_FALSE(manager.Items()[0]->ItemImage().isEmpty());
    // The list is a local of this test, while the manager outlives it, so the manager is detached
    // before the list goes.
    manager.Set_ListBox(nullptr);
}

TEST_F(EBook, ShotWritesLeftThenRight)
{
    choose(QStringLiteral("Book"));
    int loads = 0, shots = 0;
    manager.OnAfterShot = [&] { ++shots; };
    manager.OnAfterLoad = [&] { ++loads; };
    // One shot writes one page per selected area, left first. Each 512x768 shown area becomes
    // 1024x1536 camera pixels, and OnAfterShot runs once per page.
    manager.Shot(image);
    EXPECT_EQ(pages(), (QStringList { "Book_00000.jpg", "Book_00001.jpg" }));
    EXPECT_EQ(manager.LastPage(), 2);
    EXPECT_EQ(manager.ShotCount(), 2);
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(manager.Items().size(), 2u);
    EXPECT_TRUE(boxes.shown.isEmpty());
    QImage l(folder + "Book_00000.jpg"), r(folder + "Book_00001.jpg");
    EXPECT_EQ(l.size(), QSize(1024, 1536));
    // The loose gray bounds allow for JPEG loss on the black and white halves.
    EXPECT_LT(qGray(l.pixel(500, 700)), 40);
    EXPECT_GT(qGray(r.pixel(500, 700)), 215);
}

TEST_F(EBook, OnlySelectedAreasAreTaken)
{
    choose(QStringLiteral("Book"));
    // With left unselected, only the right area is written, and it takes the first free number, 0.
    left->SetSelected(false);
    manager.Shot(image);
    ASSERT_EQ(pages(), QStringList { "Book_00000.jpg" });
    EXPECT_GT(qGray(QImage(folder + "Book_00000.jpg").pixel(10, 10)), 215);
}

TEST_F(EBook, NoFolderStopsBeforeTheRightArea)
{
    // No folder has been chosen. Exactly one error is expected, so the failure on the left area
    // must stop the shot before the right area is tried; no page number is used.
    manager.Shot(image);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(manager.LastPage(), 0);
}

// Without a loaded table the window still speaks as the table's built-in texts do, not in a
// language of its own.
TEST_F(EBook, WithoutTheLanguageTableItsMessagesAreTheBuiltInTexts)
{
    // The global language table is not loaded here. The message and caption must equal the
    // built-in texts from LanguageTexts().
    ASSERT_FALSE(Language);
    manager.Shot(image);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text.toStdString(), LanguageTexts().u_EBookUI().MsgNoWorkFolder.toStdString());
    EXPECT_EQ(boxes.shown[0].caption.toStdString(), LanguageTexts().u_EBookUI().MsgCaptionNoneFolder.toStdString());
}

TEST_F(EBook, PageLimitWarnsAtTheFiveHundredthPageAndStillWrites)
{
    // 498 pages already there: no warning yet.
    touchPicture(folder + "Book_00000.jpg");
    // Pages 0 to 497 make 498 pages, so choosing the folder gives LastPage 498 and no warning.
    // Only the left area is taken, so each shot adds one page.
    for (int i = 1; i < 498; ++i)
        ASSERT_TRUE(QFile::copy(folder + "Book_00000.jpg", folder + QStringLiteral("Book_%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
    choose(QStringLiteral("Book"));
    right->SetSelected(false);
    EXPECT_TRUE(boxes.shown.isEmpty());
    manager.Shot(image);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The first shot makes 499 pages, which is still quiet. This second shot makes the 500th page:
    // it warns with caption "PDF" and a text naming 500 twice, yet still writes Book_00499.
    manager.Shot(image);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("PDF"));
    EXPECT_EQ(boxes.shown[0].text.count(QStringLiteral("500")), 2);
    EXPECT_TRUE(QFile::exists(folder + "Book_00499.jpg"));
    EXPECT_EQ(manager.LastPage(), 500);
    // Every further shot at or past the limit warns again.
    manager.Shot(image);
    EXPECT_EQ(boxes.shown.size(), 2);
    // Choosing a folder that already holds 500 pages warns as well.
    TEBookManager again;
    again.SetWorkTitle(QStringLiteral("Book"));
    again.SetWorkFolder(folder);
    EXPECT_EQ(boxes.shown.size(), 3);
}

TEST_F(EBook, PageLimitCountsThePagesNotTheirNumbers)
{
    // One page numbered 499: the next is 500, yet the book has two pages.
    touchPicture(folder + "Book_00499.jpg");
    choose(QStringLiteral("Book"));
    EXPECT_EQ(manager.LastPage(), 500);
    right->SetSelected(false);
    manager.Shot(image);
    EXPECT_TRUE(QFile::exists(folder + "Book_00500.jpg"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(EBook, OverwriteQuestion)
{
    choose(QStringLiteral("Book"));
    right->SetSelected(false);
    // The first shot writes Book_00000 and moves LastPage to 1, so the next shot targets
    // Book_00001.
    manager.Shot(image);
    const qint64 before = QFileInfo(folder + "Book_00000.jpg").size();
    // An existing page the list does not show yet: a Yes writes it and lists it.
    touchPicture(folder + "Book_00001.jpg");
    boxes.answer = MessageAnswer::Yes;
    // The existing file triggers one Question naming the file in quotes. Yes overwrites it with
    // the 1024x1536 crop and adds it to the list.
    manager.Shot(image);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Question);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("'Book_00001.jpg' ")));
    EXPECT_EQ(QImage(folder + "Book_00001.jpg").size(), QSize(1024, 1536));
    EXPECT_EQ(manager.Items().size(), 2u);
    // No: nothing written, yet the number moves on.
    manager.SetLastPage(0);
    touchPicture(folder + "Book_00000.jpg", Qt::red);
    boxes.answer = MessageAnswer::No;
    manager.Shot(image);
    EXPECT_EQ(QImage(folder + "Book_00000.jpg").size(), QSize(40, 30));
    EXPECT_EQ(manager.LastPage(), 1);
    EXPECT_NE(before, 0);
}

TEST_F(EBook, FailedWriteAddsNoItem)
{
    choose(QStringLiteral("Book"));
    right->SetSelected(false);
    // A folder under the page's name cannot be replaced by a picture.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Book_00000.jpg")));
    boxes.answer = MessageAnswer::Yes;
    manager.Shot(image);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].kind, MessageKind::Error);
    EXPECT_TRUE(manager.Items().empty());
}

TEST_F(EBook, EmptyCropIsRefused)
{
    choose(QStringLiteral("Book"));
    right->SetSelected(false);
    // The shown picture spans x 10 to 1034 and y 20 to 788, so an area at 1040,800 has nothing to
    // crop. Only an error is shown, no file is written, and no number is used.
    exSetBounds(left.get(), TexRect { 1040, 800, 50, 40 }); // beside the picture
    manager.Shot(image);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(manager.LastPage(), 0);
    EXPECT_TRUE(pages().isEmpty());
}

TEST_F(EBook, StartPageIsClamped)
{
    // SetLastPage keeps values in 0 to 99999: -5 becomes 0 and 123456 becomes 99999.
    for (auto [given, kept] : { std::pair { -5, 0 }, { 42, 42 }, { 123456, 99999 } }) {
        manager.SetLastPage(given);
        EXPECT_EQ(manager.LastPage(), kept);
    }
}

namespace {

// The page list as the window has it, in a window of its own; taken from the manager again
// before the window goes.
struct PageList {
    // The list's rows get height kEBookThumbnailSize. The destructor detaches the list from the
    // manager before the window and list go.
    explicit PageList(TEBookManager& AManager)
        : manager(AManager)
    {
        window->setClientSize(400, 800);
        list->setSize(169, 700);
        list->setItemHeight(kEBookThumbnailSize);
        manager.Set_ListBox(list);
    }
    ~PageList() { manager.Set_ListBox(nullptr); }
    TEBookManager& manager;
    ui::FormPtr<ui::Form> window = ui::Form::create<ui::Form>();
    // This initializer uses `window`, so `window` must stay declared before `list`.
    TvxHudListBox* list = new TvxHudListBox(&window->scene().root());
};

}

TEST_F(EBook, DeleteAsksThenMovesThePageToTheTrash)
{
    QTemporaryDir data;
    // DataHome points at a temporary folder, so the page goes to a Trash under it rather than a
    // real one.
    DataHome home(data.path());
    choose(QStringLiteral("Book"));
    manager.Shot(image);
    ASSERT_EQ(manager.Items().size(), 2u);
    TEBookListBoxItem* first = manager.Items()[0].get();
    boxes.answer = MessageAnswer::No;
    first->OnItemClose(first);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Question);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("'Book_00000.jpg' ")));
    EXPECT_EQ(pages(), (QStringList { "Book_00000.jpg", "Book_00001.jpg" })) << "No keeps the page";
    EXPECT_EQ(manager.Items().size(), 2u);

    boxes.answer = MessageAnswer::Yes;
    first->OnItemClose(first);
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(pages(), QStringList { "Book_00001.jpg" });
    EXPECT_EQ(manager.Items().size(), 1u);
    // Deleting a page does not renumber: LastPage stays 2, so the next shot does not reuse 00000.
    EXPECT_EQ(manager.LastPage(), 2);
    // The prefix pattern accepts any trashed name that starts with the page's base name.
    EXPECT_FALSE(QDir(data.path() + "/Trash/files").entryList({ "Book_00000*" }).isEmpty());
}

TEST_F(EBook, ThePageGoesToATrashMadeWhereMissingAndIsKeptOnlyWhereNoneCanBe)
{
    struct Case {
        const char* name;
        const char* fileInTheWay; // a file where the data folder would have to be made
        bool trashed;
    };
    // In the first case "local/share" does not exist yet and must be created. In the second, a
    // file named "local" blocks creating it, so the page stays and a second message, an error,
    // explains why.
    const Case cases[] = {
        { "a fresh account without a data folder", nullptr, true },
        { "no trash can be made", "local", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        if (c.fileInTheWay)
            touchPicture(data.filePath(c.fileInTheWay));
        DataHome home(data.filePath("local/share"));
        QTemporaryDir current;
        const QString wasCurrent = QDir::currentPath();
        // The current folder is switched to an empty one to prove that no trash is made relative
        // to it.
        ASSERT_TRUE(QDir::setCurrent(current.path()));
        choose(QStringLiteral("Book"));
        right->SetSelected(false);
        manager.Shot(image);
        ASSERT_EQ(manager.Items().size(), 1u);
        // Earlier messages are cleared so the counts below cover only the delete.
        boxes.shown.clear();
        boxes.answer = MessageAnswer::Yes;
        TEBookListBoxItem* first = manager.Items()[0].get();
        first->OnItemClose(first);
        // The current folder is restored before any check, so a failing ASSERT cannot leave the
        // process inside a folder about to be removed.
        QDir::setCurrent(wasCurrent);
        EXPECT_TRUE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << "nothing lands under the current folder";
        EXPECT_EQ(QFile::exists(data.filePath("local/share/Trash/files/Book_00000.jpg")), c.trashed);
        EXPECT_EQ(pages(), c.trashed ? QStringList {} : QStringList { "Book_00000.jpg" });
        EXPECT_EQ(manager.Items().size(), c.trashed ? 0u : 1u);
        // The question, and when the page stays, why.
        ASSERT_EQ(boxes.shown.size(), c.trashed ? 1 : 2);
        if (!c.trashed) {
            EXPECT_EQ(boxes.shown[1].kind, MessageKind::Error);
        }
        // The folder is emptied so the next case starts with no pages.
        for (const QString& f : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + f);
    }
}

TEST_F(EBook, ARowShowsItsPictureAboveItsNameWithACloseButton)
{
    QImage wide(400, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    ASSERT_TRUE(wide.save(folder + "Book_00000.jpg", "JPG"));
    PageList rows(manager);
    TvxHudListBox& list = *rows.list;
    ui::Scene& scene = rows.window->scene();
    choose(QStringLiteral("Book"));
    ASSERT_TRUE(pumpUntil([&] { return manager.ThumbnailsLoaded(); }));
    TEBookListBoxItem* item = manager.Items()[0].get();
    ASSERT_EQ(item->parent(), &list);
    // A row is 200 high, with 10-pixel margins. The name line is 15 high at y = 200 - 10 - 15 =
    // 175, and the picture box fills the rest: 200 - 20 - 15 = 165 high.
    EXPECT_EQ(item->height(), 200.0f);
    const QRectF row = item->parentRect();
    EXPECT_GE(row.width(), 160.0);

    const QRectF name = item->ItemNameObject()->parentRect();
    EXPECT_EQ(item->ItemName(), QStringLiteral("Book_00000.jpg"));
    EXPECT_EQ(name, QRectF(10, 200 - 10 - 15, row.width() - 20, 15));
    const QRectF box = item->ItemImageObject()->parentRect();
    EXPECT_EQ(box, QRectF(10, 10, row.width() - 20, 200 - 20 - 15));
    // The picture fills the box's width, keeping its shape.
    const QRectF shown = item->ItemImageObject()->pictureRect();
    EXPECT_NEAR(shown.width(), box.width(), 1.0);
    EXPECT_NEAR(shown.height(), box.width() * 3 / 4, 1.0);

    TvxHudCircleButton* close = item->CloseButton();
    EXPECT_EQ(close->text(), QStringLiteral("X"));
    const QRectF button = close->absoluteRect();
    const QRectF picture = item->ItemImageObject()->absoluteRect();
    EXPECT_EQ(button.height(), 21.0);
    EXPECT_EQ(button.top(), picture.top());
    EXPECT_EQ(button.right(), picture.right());
    // The picture and the name ignore hits, so presses on them fall through to the row; the last
    // check relies on this.
    EXPECT_FALSE(item->ItemImageObject()->hitTest());
    EXPECT_FALSE(item->ItemNameObject()->hitTest());

    // A click on X asks about this page.
    boxes.answer = MessageAnswer::No;
    TEBookListBoxItem* closed = nullptr;
    // OnItemClose is replaced, so the click is only recorded and the page is not deleted.
    item->OnItemClose = [&](TEBookListBoxItem* Sender) { closed = Sender; };
    const QPointF at = close->localToAbsolute(QPointF(10, 10));
    scene.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, at);
    scene.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, at);
    EXPECT_EQ(closed, item);
    // A press on the picture chooses the row.
    const QPointF onPicture = item->ItemImageObject()->localToAbsolute(QPointF(20, 80));
    scene.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, onPicture);
    scene.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, onPicture);
    EXPECT_EQ(list.itemIndex(), 0);
}

TEST_F(EBook, TheCloseButtonOfARowTakesItsPageAway)
{
    QTemporaryDir data;
    DataHome home(data.path());
    PageList rows(manager);
    TvxHudListBox& list = *rows.list;
    ui::Scene& scene = rows.window->scene();
    choose(QStringLiteral("Book"));
    manager.Shot(image);
    ASSERT_EQ(list.count(), 2);
    boxes.answer = MessageAnswer::Yes;
    // The second row's close button is clicked with Yes: its page, Book_00001, leaves the folder
    // and the list.
    const QPointF at = manager.Items()[1]->CloseButton()->localToAbsolute(QPointF(10, 10));
    scene.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, at);
    scene.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, at);
    EXPECT_EQ(pages(), QStringList { "Book_00000.jpg" });
    EXPECT_EQ(list.count(), 1);
    // Events are pumped so the row's removal finishes before the window and list are destroyed.
    pumpFor(20); // the closed row goes once its click is over
}

TEST_F(EBook, AreasRoundTripThroughTheirFile)
{
    left->SetAreaBounds({ 30.5f, 40, 300, 500 });
    left->SetSelected(false);
    // Destroying the area writes its bounds and selection to the file, and a new left area reads
    // them back.
    left.reset();
    ui::Object other;
    {
        TEBookArea read(&other, eapLeft);
        EXPECT_TRUE(read.LaidOut());
        EXPECT_EQ(read.position(), QPointF(30.5, 40));
        EXPECT_EQ(read.width(), 300);
        EXPECT_EQ(read.height(), 500);
        EXPECT_FALSE(read.Selected());
        // The grip sits at the bottom-right corner: 30.5 + 300 = 330.5 and 40 + 500 = 540.
        EXPECT_EQ(read.SelPoint()->point(), QPointF(330.5, 540));
    }
    // An area never laid out keeps what is stored.
    {
        // An area never laid out writes nothing, so no [AreaInfo_1] section appears. The fixture's
        // right area is still alive at this point.
        TEBookArea unused(&other, eapRight);
    }
    QFile f(EBookConfigFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("[AreaInfo_1]")));
    EXPECT_TRUE(text.contains(QStringLiteral("[AreaInfo_0]")));
    const QStringList keys = { "Selected=0", "Type=0", "PositionX=30.5", "PositionY=40", "Width=300", "Height=500" };
    // Each key is searched from the position of the previous one, so the keys must appear in this
    // order after [AreaInfo_0].
    qsizetype at = text.indexOf(QStringLiteral("[AreaInfo_0]"));
    for (const QString& k : keys) {
        const qsizetype next = text.indexOf(k, at);
        EXPECT_GT(next, at) << k.toStdString();
        at = next;
    }
}

TEST(EBookDefaults, AreaWithoutFileIsNotWritten)
{
    TempHome home;
    ui::Object view;
    {
        // Without a file the area starts not laid out, 50 wide and selected, and destroying it
        // must not create the file.
        TEBookArea area(&view, eapLeft);
        EXPECT_FALSE(area.LaidOut());
        EXPECT_EQ(area.width(), 50);
        EXPECT_TRUE(area.Selected());
    }
    EXPECT_FALSE(QFile::exists(EBookConfigFileName()));
}

TEST(EBookGeometry, GripSpansTheArea)
{
    const TexRect picture { 10, 20, 1024, 768 };
    const struct {
        TexPoint grip;
        TexRect area;
        TexPoint kept;
    } cases[] = {
        { { 300, 400 }, { 100, 100, 200, 300 }, { 300, 400 } },
        { { 50, 60 }, { 50, 60, 50, 40 }, { 50, 60 } },            // above and left: that corner moves
        { { 50, 400 }, { 50, 100, 50, 300 }, { 50, 400 } },        // left only
        { { 2000, 2000 }, { 100, 100, 934, 688 }, { 1034, 788 } }, // kept on the picture
        { { -50, -50 }, { 10, 20, 90, 80 }, { 10, 20 } },
        { { 103, 104 }, { 100, 100, 10, 10 }, { 103, 104 } },      // never smaller than a grip
    };
    for (const auto& c : cases) {
        TexPoint grip = c.grip;
        // The first argument is the fixed corner. Example: grip 50,60 with fixed corner 100,100
        // gives 50,60,50,40, so the fixed corner becomes the bottom-right. Grip 2000,2000 is moved
        // to the picture's corner 1034,788, giving 934x688. Grip 103,104 yields a minimum 10x10
        // area while the grip itself stays put. The grip is passed by reference and may be
        // changed.
        const TexRect r = EBookGripRect({ 100, 100 }, grip, picture);
        EXPECT_TRUE(exRectEqual(r, c.area)) << r.X << "," << r.Y << " " << r.CX << "x" << r.CY;
        EXPECT_TRUE(exPointEqual(grip, c.kept));
    }
}

TEST_F(EBook, GripDraggedAboveTheAreaMovesThatCorner)
{
    left->SetAreaBounds({ 200, 200, 100, 100 });
    left->SelPoint()->setPoint(QPointF(150, 120));
    // OnTrack is called by hand, as a drag would call it. With the area's top-left 200,200 fixed,
    // a grip at 150,120 gives 150,120,50,80.
    left->SelPoint()->OnTrack(left->SelPoint());
    EXPECT_TRUE(exRectEqual(exGetBounds(static_cast<const ui::Object*>(left.get())), TexRect { 150, 120, 50, 80 }));
}

TEST(EBookGeometry, CropFromTheShownPicture)
{
    const TexRect shown { 10, 20, 1024, 768 };
    const struct {
        TexRect area;
        QRect source;
        QSize size;
    } cases[] = {
        { { 10, 20, 512, 768 }, { 0, 0, 1024, 1536 }, { 1024, 1536 } },
        { { 522, 20, 512, 768 }, { 1024, 0, 1024, 1536 }, { 1024, 1536 } },
        { { 110, 70, 400, 600 }, { 200, 100, 800, 1200 }, { 800, 1200 } },
        { { 900, 700, 400, 400 }, { 1780, 1360, 268, 176 }, { 268, 176 } }, // cut at the picture's edge
        { { 0, 0, 20, 30 }, { 0, 0, 20, 20 }, { 20, 20 } },
        { { 10.25f, 20, 100.5f, 50 }, { 0, 0, 202, 100 }, { 201, 100 } }, // halves round to even
    };
    for (const auto& c : cases) {
        // Area coordinates minus the shown origin, times 2, give camera pixels. For example,
        // 110,70,400,600 becomes 200,100,800,1200. The area 900,700,400,400 starts at 1780,1360
        // and is cut to 2048 - 1780 = 268 by 1536 - 1360 = 176. The area 0,0,20,30 is first cut to
        // the shown picture, leaving 10x10 shown pixels, which become 20x20.
        const TEBookCrop crop = EBookCropRect(c.area, shown, 2048, 1536);
        EXPECT_EQ(crop.Source, c.source) << c.area.X << "," << c.area.Y;
        // The last case rounds the source edges separately. The left edge 0.25 * 2 = 0.5 rounds to
        // 0, and the right edge 100.75 * 2 = 201.5 rounds to 202 (both ties go to even). Size is
        // 100.5 * 2 = 201.
        EXPECT_EQ(crop.Size, c.size);
    }
    // Each of these crops is empty: an area right of the picture, an area of zero width, and a
    // camera of zero size.
    EXPECT_TRUE(EBookCropRect({ 1100, 20, 50, 50 }, shown, 2048, 1536).IsEmpty());
    EXPECT_TRUE(EBookCropRect({ 100, 100, 0, 50 }, shown, 2048, 1536).IsEmpty());
    EXPECT_TRUE(EBookCropRect({ 100, 100, 50, 50 }, shown, 0, 0).IsEmpty());
}

} // namespace
