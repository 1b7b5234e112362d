/*
 * Exercises the canvas's pages. Each page lives as an .OBT file in the canvas's temp folder, and
 * New, Insert, Delete and SetpageIndex edit that list and switch the shown page. SaveToPageStream
 * and LoadFromPageStream carry one page's layers, background and zoom, while SaveToFile and
 * LoadFromFile carry a whole document. The PageTest fixture gives each test a fresh QTemporaryDir,
 * and tests call SetTempPath before the first New so the page files land under it. The helpers
 * draw strokes told apart only by stroke colour and read layers back as colour lists, so a page
 * can be recognised after a switch or a reload.
 */
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawFile.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "tests/draw/CanvasSettle.h"
#include "tests/draw/DrawTestPoints.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int W = 400;
constexpr int H = 300;
// Opaque red as ARGB. The top byte is alpha, and the same value is compared directly against
// screenshot pixels.
constexpr uint32_t Red = 0xFFFF0000;

gfx::Bitmap picture(int w, int h, uint32_t color)
{
    gfx::Bitmap b(w, h);
    b.canvas().clear(color);
    return b;
}

QStringList pageFiles(const QString& folder)
{
    // Lists only files, sorted by name. A folder that does not exist yet gives an empty list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList pageList(TKAVRI2DDrawCanvas& c)
{
    // Seeded with a dummy entry so that the exact sizes the tests expect also prove GetPageList
    // replaces the list rather than appending to it. After two New calls the list must hold 2
    // entries, not 3.
    QStringList v {"stale"};
    c.GetPageList(v);
    return v;
}

// A stroke the canvas keeps as it is, found again by its colour.
TKAVRI2DLayer* pen(TKAVRI2DDrawCanvas& c, float x, float y, uint32_t color)
{
    // Three points at x, x + 30 and x + 60, with the middle one 10 lower. The colour is the only
    // thing colors() later reads from the stroke.
    return c.AddPenLayer(info(dtPen, 6.0f, color), {at(x, y, 1), at(x + 30, y + 10), at(x + 60, y, 1)});
}

uint32_t colorOf(const TKAVRI2DLayer* l)
{
    // Non-path layers such as pictures come out as colour 0, so they still take a slot in
    // colors().
    const auto* p = dynamic_cast<const TKAVRI2DLayerPath*>(l);
    return p ? p->DrawInfo().StrokeColor : 0;
}

// Opaque pictures travel as JPEG: a channel may come back a step or two off.
bool nearColor(uint32_t a, uint32_t b)
{
    // Each of the four bytes, alpha included, may differ by at most 3. 0xFFFF0000 against
    // 0xFFFC0201 passes with differences of 3, 2 and 1, while 0xFFFB0000 fails.
    for (int shift : {0, 8, 16, 24}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
            return false;
    }
    return true;
}

std::vector<uint32_t> colors(const TKAVRI2DDrawCanvas& c)
{
    std::vector<uint32_t> v;
    // Kept in layer order, so the expected vectors also check the stacking order.
    for (const TKAVRI2DLayer* l : c.Layers())
        v.push_back(colorOf(l));
    return v;
}

void expectSameLayer(const TKAVRI2DLayer* a, const TKAVRI2DLayer* b)
{
    // An ASSERT inside this void helper returns only from the helper. The calling loop goes on
    // with the next layer, and its SCOPED_TRACE names the layer that failed.
    ASSERT_EQ(a->LayerType(), b->LayerType());
    EXPECT_FLOAT_EQ(a->Left(), b->Left());
    EXPECT_FLOAT_EQ(a->TOp(), b->TOp());
    EXPECT_FLOAT_EQ(a->width(), b->width());
    EXPECT_FLOAT_EQ(a->height(), b->height());
    EXPECT_FLOAT_EQ(a->OrgScale(), b->OrgScale());
    EXPECT_FLOAT_EQ(a->OrgWidth(), b->OrgWidth());
    EXPECT_FLOAT_EQ(a->OrgHeight(), b->OrgHeight());
    EXPECT_FLOAT_EQ(float(a->position().x()), float(b->position().x()));
    EXPECT_FLOAT_EQ(float(a->position().y()), float(b->position().y()));
    EXPECT_FLOAT_EQ(a->rotateAngle(), b->rotateAngle());
    const auto* pa = dynamic_cast<const TKAVRI2DLayerPath*>(a);
    const auto* pb = dynamic_cast<const TKAVRI2DLayerPath*>(b);
    ASSERT_EQ(pa == nullptr, pb == nullptr);
    if (pa) {
        EXPECT_EQ(pa->DrawInfo(), pb->DrawInfo());
        ASSERT_EQ(pa->DrawEvent().size(), pb->DrawEvent().size());
        // Points are compared one by one, including the Pass flag that marks erased points.
        for (std::size_t i = 0; i < pa->DrawEvent().size(); ++i) {
            EXPECT_EQ(pa->DrawEvent()[i].Position.X, pb->DrawEvent()[i].Position.X);
            EXPECT_EQ(pa->DrawEvent()[i].Position.Y, pb->DrawEvent()[i].Position.Y);
            EXPECT_EQ(pa->DrawEvent()[i].Pass, pb->DrawEvent()[i].Pass);
        }
    } else {
        // Any layer that is not a path is taken as an image here. Only the width and one pixel
        // near the corner are compared, the pixel loosely because opaque pictures travel as JPEG.
        const auto* ia = static_cast<const TKAVRI2DLayerImage*>(a);
        const auto* ib = static_cast<const TKAVRI2DLayerImage*>(b);
        EXPECT_EQ(ia->Bitmap().width(), ib->Bitmap().width());
        EXPECT_TRUE(nearColor(ia->Bitmap().pixel(5, 5), ib->Bitmap().pixel(5, 5)));
    }
}

class PageTest : public ::testing::Test {
protected:
    // Removed together with the fixture, taking every page and document file the test wrote.
    QTemporaryDir dir;
    // Only names the folder. The canvas makes it on New, and a test that needs it earlier creates
    // it itself.
    QString temp() const { return dir.filePath("temp"); }
};

} // namespace

TEST_F(PageTest, FirstPageIsOneFileNamedByTickAndCount)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    // Before the first New there is no page: the count is 0 and the index is -1.
    EXPECT_EQ(c.PageCount(), 0);
    EXPECT_EQ(c.pageIndex(), -1);
    ASSERT_TRUE(c.New());
    const QStringList files = pageFiles(temp());
    ASSERT_EQ(files.size(), 1);
    // The suffix _0 marks the first page, and the number before it may carry a minus sign.
    EXPECT_TRUE(QRegularExpression("^-?\\d+_0\\.OBT$").match(files[0]).hasMatch()) << files[0].toStdString();
    EXPECT_EQ(c.PageFilename(), QDir(temp()).filePath(files[0]));
    EXPECT_EQ(c.pageIndex(), 0);

    TKAVRIFilePage page;
    ASSERT_TRUE(page.LoadFromFile(c.PageFilename()));
    // A fresh page file holds zoom 1, no layers, no background picture (size 0), an opaque white
    // background and a non-empty preview.
    EXPECT_EQ(page.PageInfo().Zoom, 1.0f);
    EXPECT_TRUE(page.LayerInfo().empty());
    EXPECT_EQ(page.PageInfo().BackgroundSize, 0);
    EXPECT_EQ(page.PageInfo().BackgroundColor, 0xFFFFFFFFu);
    EXPECT_GT(page.PageInfo().PreviewSize, 0);
}

TEST_F(PageTest, NewAppendsAnEmptyCurrentPage)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    // This stroke must stay on page 0, because the new page starts empty.
    pen(c, 50, 50, 0xFF000001);
    ASSERT_TRUE(c.New());
    EXPECT_EQ(c.PageCount(), 2);
    EXPECT_EQ(c.pageIndex(), 1);
    EXPECT_TRUE(c.PageFilename().endsWith("_1.OBT"));
    EXPECT_TRUE(c.Layers().empty());
    const QStringList list = pageList(c);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1], c.PageFilename());
    // The preview kept for the current page is 100 by 100, whatever the board size W by H.
    EXPECT_EQ(c.PreviewBitmap()->width(), 100);
    EXPECT_EQ(c.PreviewBitmap()->height(), 100);
}

TEST_F(PageTest, SwitchingPagesWritesTheShownPageAndRebuildsTheOther)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    pen(c, 50, 50, 0xFF000001);
    c.New();
    pen(c, 90, 90, 0xFF000002);
    pen(c, 120, 90, 0xFF000003);

    // Leaving page 1 writes it to its file first. That is why the file read below already holds
    // both strokes.
    ASSERT_TRUE(c.SetpageIndex(0));
    EXPECT_EQ(c.pageIndex(), 0);
    EXPECT_EQ(colors(c), std::vector<uint32_t>({0xFF000001}));
    TKAVRIFilePage second;
    ASSERT_TRUE(second.LoadFromFile(pageList(c)[1]));
    EXPECT_EQ(second.LayerInfo().size(), 2u);

    ASSERT_TRUE(c.SetpageIndex(1));
    EXPECT_EQ(colors(c), std::vector<uint32_t>({0xFF000002, 0xFF000003}));

    // Out-of-range indices on both sides are refused and leave the shown page as it was.
    for (int bad : {-1, 2}) {
        EXPECT_FALSE(c.SetpageIndex(bad));
        EXPECT_EQ(c.pageIndex(), 1);
    }
}

TEST_F(PageTest, InsertPlacesTheNewPageAfterTheCurrentOne)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    c.New();
    ASSERT_TRUE(c.SetpageIndex(0));
    const QString first = c.PageFilename();
    // Insert goes right after the current page (index 0). The new page takes slot 1 and the old
    // first page keeps slot 0.
    ASSERT_TRUE(c.Insert());
    const QStringList list = pageList(c);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], c.PageFilename());
    EXPECT_EQ(c.pageIndex(), 1);
}

TEST_F(PageTest, DeleteNeedsTwoPagesAndNeverLeavesARemovedPageCurrent)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    // A single page is not deleted, so the count stays 1.
    c.Delete(0);
    EXPECT_EQ(c.PageCount(), 1);

    c.New();
    c.New();
    pen(c, 10, 10, 0xFF000003);
    ASSERT_TRUE(c.SetpageIndex(1));
    pen(c, 10, 10, 0xFF000002);
    const QStringList before = pageList(c);
    // Deleting page 0 while index 1 is shown keeps the index number 1, which now points at the
    // former third page. The list becomes [p1, p2] and colour 0xFF000003 is shown.
    c.Delete(0);
    EXPECT_EQ(pageList(c), QStringList({before[1], before[2]}));
    EXPECT_EQ(c.pageIndex(), 1); // the last page is shown
    EXPECT_EQ(colors(c), std::vector<uint32_t>({0xFF000003}));
    EXPECT_TRUE(QFileInfo::exists(before[0])); // its file stays until the pages go

    // Removing the current last page shows the page before it.
    c.Delete(-1);
    // Delete(-1) takes the current page, here the last one, and p1 with colour 0xFF000002 comes
    // back on screen.
    EXPECT_EQ(pageList(c), QStringList({before[1]}));
    EXPECT_EQ(c.PageFilename(), before[1]);
    EXPECT_EQ(colors(c), std::vector<uint32_t>({0xFF000002}));

    c.New();
    // Delete also accepts a bare file name, not only an index.
    c.Delete(QFileInfo(before[1]).fileName());
    EXPECT_EQ(c.PageCount(), 1);
    EXPECT_EQ(c.pageIndex(), 0);
}

TEST_F(PageTest, RoundTripKeepsEveryLayerAndTheBackground)
{
    TKAVRI2DDrawCanvas a(nullptr, W, H);
    a.SetBackgroundColor("#FF204060");
    const gfx::Bitmap bg = picture(200, 100, Red);
    a.SetBackgroundBitmap(&bg);
    const TDrawEventArray stroke {at(40, 40, 1), at(60, 70), at(90, 60), at(120, 80, 1)};
    a.AddPenLayer(info(dtPen, 5.0f), stroke);
    a.AddBrushLayer(info(dtBrush, 12.0f), stroke);
    a.AddMarkerLayer(info(dtMarker, 20.0f), stroke);
    a.AddLineLayer(info(dtLine, 4.0f), {at(300, 40, 1), at(200, 150, 1)});
    a.AddRectangleLayer(info(dtRectangle, 3.0f), {at(250, 200, 1), at(150, 120, 1)});
    a.AddFillRectangleLayer(info(dtFillRectangle, 3.0f), {at(20, 200, 1), at(80, 260, 1)});
    a.AddEllipseLayer(info(dtEllipse, 6.0f), {at(300, 180, 1), at(380, 280, 1)});
    TKAVRI2DLayerImage* image = a.Image_LoadFromBitmap(picture(30, 20, 0xFF00FF00), 60, 40, false);
    ASSERT_NE(image, nullptr);
    image->setRotateAngle(30);
    // Erased marks travel with the points.
    auto* first = dynamic_cast<TKAVRI2DLayerPath*>(a.Layers()[0]);
    TDrawEventArray marked = first->DrawEvent();
    marked[1].Pass = true;
    first->ReplaceDrawEvent(marked);
    // The zoom is saved with the page and read back through Zoom() on the other canvas.
    a.SetZoom(1.5f);

    // The stream already holds six bytes. The page is written after them and read back from offset
    // 6, so the offset argument must skip exactly the prefix.
    QByteArray stream("prefix");
    ASSERT_TRUE(a.SaveToPageStream(stream));

    TKAVRI2DDrawCanvas b(nullptr, W, H);
    ASSERT_TRUE(b.LoadFromPageStream(stream, 6));
    EXPECT_EQ(b.Zoom(), 1.5f);
    EXPECT_EQ(b.BackgroundColor(), "#FF204060");
    ASSERT_FALSE(b.BackgroundBitmap().isEmpty());
    // The loaded background is stored at canvas width W, not the 200 pixels given. Its middle
    // holds the picture's red, and its corner holds the background colour's blue, 0x60.
    EXPECT_EQ(b.BackgroundBitmap().width(), W);
    EXPECT_NEAR(int(qRed(b.BackgroundBitmap().pixel(W / 2, H / 2))), 255, 3);
    EXPECT_NEAR(int(qBlue(b.BackgroundBitmap().pixel(5, 5))), 0x60, 3);

    const auto la = a.Layers();
    const auto lb = b.Layers();
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameLayer(la[i], lb[i]);
    }
    // Elsewhere in these tests the fill-rectangle tool makes an ltRectangle layer, so only the
    // class, not the type, tells it apart after reloading.
    EXPECT_NE(dynamic_cast<TKAVRI2DLayerFillRectangle*>(lb[5]), nullptr);

    // Saved again, the page is the same page: the colour above all.
    QByteArray again;
    ASSERT_TRUE(b.SaveToPageStream(again));
    TKAVRIFilePage page;
    // Read with the page file classes directly, so the stored colour is checked as a number rather
    // than through the canvas's string form.
    TKAVRIReader reader(again);
    ASSERT_TRUE(page.LoadFromStream(&reader));
    EXPECT_EQ(page.PageInfo().BackgroundColor, 0xFF204060u);
    EXPECT_EQ(page.LayerInfo().size(), la.size());
}

TEST_F(PageTest, ASelectedLayerIsWrittenWithItsOwnPlaceAndStaysSelected)
{
    TKAVRI2DDrawCanvas a(nullptr, W, H);
    TKAVRI2DLayer* l = pen(a, 100, 100, 0xFF000001);
    const QPointF own = l->position();
    a.AddSelection(l, true);
    ASSERT_EQ(a.Selections().size(), 1u);
    ASSERT_NE(l->position(), own); // inside the frame it sits at the frame's margin

    QByteArray stream;
    ASSERT_TRUE(a.SaveToPageStream(stream));
    TKAVRIFilePage page;
    TKAVRIReader reader(stream);
    ASSERT_TRUE(page.LoadFromStream(&reader));
    ASSERT_EQ(page.LayerInfo().size(), 1u);
    // The file keeps the position the layer had before it entered the frame, not its place inside
    // the frame.
    EXPECT_FLOAT_EQ(page.LayerInfo()[0]->PositionX, float(own.x()));
    EXPECT_FLOAT_EQ(page.LayerInfo()[0]->PositionY, float(own.y()));
    // Saving must not close the frame.
    ASSERT_EQ(a.Selections().size(), 1u);
    EXPECT_EQ(a.Selections()[0]->Layer(), l);
}

TEST_F(PageTest, BackgroundReadAtZoomTwoIsTwiceTheCanvasAboutItsCentre)
{
    TKAVRI2DDrawCanvas a(nullptr, W, H);
    // A canvas-sized picture with a red band at x 100..120.
    gfx::Bitmap bg = picture(W, H, 0xFFFFFFFF);
    bg.canvas().clearRect(QRectF(100, 0, 20, H), Red);
    a.SetBackgroundBitmap(&bg);
    // At zoom 1 the band sits where it was drawn, so x 110 is red.
    EXPECT_EQ(gfx::Bitmap(a.makeScreenshot()).pixel(110, 150), Red);
    a.SetZoom(2.0f);
    QByteArray stream;
    ASSERT_TRUE(a.SaveToPageStream(stream));

    TKAVRI2DDrawCanvas b(nullptr, W, H);
    ASSERT_TRUE(b.LoadFromPageStream(stream));
    // x' = 2x - W/2: the band lands at 0..40.
    const gfx::Bitmap shot(b.makeScreenshot());
    // x 20 lies in 0..40 and is red. The shown x 110 comes from source x (110 + 200) / 2 = 155,
    // which is white.
    EXPECT_TRUE(nearColor(shot.pixel(20, 150), Red));
    EXPECT_TRUE(nearColor(shot.pixel(110, 150), 0xFFFFFFFF));
}

TEST_F(PageTest, ABadPageLeavesTheCanvasEmpty)
{
    TKAVRI2DDrawCanvas a(nullptr, W, H);
    pen(a, 10, 10, 0xFF000001);
    QByteArray stream;
    ASSERT_TRUE(a.SaveToPageStream(stream));
    const float wrong = 0.9f;
    QByteArray bad = stream;
    // The first four bytes are overwritten with the float 0.9, which the reader refuses.
    std::memcpy(bad.data(), &wrong, 4);

    // Three bad inputs are tried: the changed start, the stream short by its last 3 bytes, and no
    // bytes at all.
    for (const QByteArray& bytes : {bad, stream.left(stream.size() - 3), QByteArray()}) {
        TKAVRI2DDrawCanvas b(nullptr, W, H);
        pen(b, 50, 50, 0xFF000009);
        // Each failed load also drops the layer the canvas held before, leaving an empty board
        // rather than the old one.
        EXPECT_FALSE(b.LoadFromPageStream(bytes));
        EXPECT_TRUE(b.Layers().empty());
    }
}

TEST_F(PageTest, ReadingAPageLeavesAtMostTenUndoSteps)
{
    TKAVRI2DDrawCanvas a(nullptr, W, H);
    for (int i = 0; i < 12; ++i)
        pen(a, 10.0f + i * 20, 10, 0xFF000000u + uint32_t(i));
    QByteArray stream;
    ASSERT_TRUE(a.SaveToPageStream(stream));
    TKAVRI2DDrawCanvas b(nullptr, W, H);
    ASSERT_TRUE(b.LoadFromPageStream(stream));
    // All twelve layers are read back, but the undo history stops at ten steps, and undoing one
    // step removes exactly one layer.
    EXPECT_EQ(b.Layers().size(), 12u);
    EXPECT_EQ(b.CmdPattern().UndoCount(), 10);
    b.Undo();
    EXPECT_EQ(b.Layers().size(), 11u);
}

TEST_F(PageTest, DocumentRoundTripShowsItsCurrentPage)
{
    // The doctools folder does not exist yet, so SaveToFile must create it to succeed.
    const QString doc = dir.filePath("doctools/board.kdoc");
    {
        TKAVRI2DDrawCanvas a(nullptr, W, H);
        a.SetTempPath(temp());
        for (uint32_t i = 1; i <= 3; ++i) {
            a.New();
            pen(a, 20, 20, 0xFF000000u + i);
        }
        // Page 1 is current when saved, and the document records that.
        ASSERT_TRUE(a.SetpageIndex(1));
        ASSERT_TRUE(a.SaveToFile(doc));
    }
    const QString otherTemp = dir.filePath("temp2");
    TKAVRI2DDrawCanvas b(nullptr, W, H);
    // A different temp folder is used, so the loaded pages must be unpacked there as 3 files
    // rather than reusing the first canvas's folder.
    b.SetTempPath(otherTemp);
    ASSERT_TRUE(b.LoadFromFile(doc));
    EXPECT_EQ(b.PageCount(), 3);
    EXPECT_EQ(b.pageIndex(), 1);
    EXPECT_EQ(colors(b), std::vector<uint32_t>({0xFF000002}));
    EXPECT_EQ(pageFiles(otherTemp).size(), 3);
    for (const QString& f : pageList(b))
        EXPECT_TRUE(f.startsWith(otherTemp));
    ASSERT_TRUE(b.SetpageIndex(2));
    EXPECT_EQ(colors(b), std::vector<uint32_t>({0xFF000003}));
}

TEST_F(PageTest, ADocumentWithoutItsCurrentPageLoadsNoPage)
{
    const QString doc = dir.filePath("board.kdoc");
    {
        TKAVRI2DDrawCanvas a(nullptr, W, H);
        a.SetTempPath(dir.filePath("tempA"));
        a.New();
        pen(a, 10, 10, 0xFF000005);
        ASSERT_TRUE(a.SaveToFile(doc));
    }
    TKAVRIFileDocument d;
    ASSERT_TRUE(d.LoadFromFile(doc));
    // Page 4 does not exist in a one-page document.
    d.Header.CurrentPage = 4;
    ASSERT_TRUE(d.SaveToFile(doc));

    TKAVRI2DDrawCanvas b(nullptr, W, H);
    b.SetTempPath(temp());
    pen(b, 10, 10, 0xFF000001);
    ASSERT_TRUE(b.LoadFromFile(doc));
    EXPECT_EQ(b.PageCount(), 1);
    // The pages load but none is shown: the index is -1, there is no file name, and the stroke
    // already on the canvas stays.
    EXPECT_EQ(b.pageIndex(), -1);
    EXPECT_TRUE(b.PageFilename().isEmpty());
    EXPECT_EQ(colors(b), std::vector<uint32_t>({0xFF000001}));
    ASSERT_TRUE(b.SetpageIndex(0));
    EXPECT_EQ(colors(b), std::vector<uint32_t>({0xFF000005}));
}

TEST_F(PageTest, ABadDocumentLeavesTheOpenPagesUntouched)
{
    const QString doc = dir.filePath("board.kdoc");
    {
        TKAVRI2DDrawCanvas a(nullptr, W, H);
        a.SetTempPath(dir.filePath("tempA"));
        a.New();
        a.New();
        ASSERT_TRUE(a.SaveToFile(doc));
    }
    const QByteArray whole = testfiles::ReadBytes(doc);
    const QString cut = dir.filePath("cut.kdoc");
    // Writes the document minus its last 10 bytes.
    ASSERT_TRUE(testfiles::WriteBytes(cut, whole.left(whole.size() - 10)));

    TKAVRI2DDrawCanvas b(nullptr, W, H);
    b.SetTempPath(temp());
    b.New();
    pen(b, 10, 10, 0xFF000001);
    b.New();
    pen(b, 10, 10, 0xFF000002);
    const QStringList pages = pageList(b);
    const QByteArray firstBytes = testfiles::ReadBytes(pages[0]);

    // A cut file and a missing one each fail. Each must leave the page list, the shown page, the
    // first page's bytes on disk and the folder's file count as they were.
    for (const QString& bad : {cut, dir.filePath("missing.kdoc")}) {
        EXPECT_FALSE(b.LoadFromFile(bad));
        EXPECT_EQ(pageList(b), pages);
        EXPECT_EQ(b.pageIndex(), 1);
        EXPECT_EQ(colors(b), std::vector<uint32_t>({0xFF000002}));
        EXPECT_EQ(testfiles::ReadBytes(pages[0]), firstBytes);
        EXPECT_EQ(pageFiles(temp()).size(), 2);
    }
}

TEST_F(PageTest, AFailedDocumentSaveIsReported)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    // plain is a file, so no folder plain/ can exist and the save has to fail.
    ASSERT_TRUE(testfiles::WriteBytes(dir.filePath("plain"), "x"));
    EXPECT_FALSE(c.SaveToFile(dir.filePath("plain/board.kdoc")));
}

TEST_F(PageTest, CanvasesNeverDeleteEachOthersPages)
{
    ASSERT_TRUE(QDir().mkpath(temp()));
    const QString foreign = QDir(temp()).filePath("notes.txt");
    ASSERT_TRUE(testfiles::WriteBytes(foreign, "keep"));
    // Held by unique_ptr so the test chooses when the first canvas is destroyed.
    auto one = std::make_unique<TKAVRI2DDrawCanvas>(nullptr, W, H);
    one->SetTempPath(temp());
    one->New();
    const QString onePage = one->PageFilename();

    {
        TKAVRI2DDrawCanvas two(nullptr, W, H);
        two.SetTempPath(temp());
        two.New();
        EXPECT_NE(two.PageFilename(), onePage);
        // Two's cleanup deletes only its own page. One's page and the foreign notes.txt in the
        // shared folder survive.
        two.DeletePages();
        EXPECT_FALSE(QFileInfo::exists(two.PageFilename()));
    }
    EXPECT_TRUE(QFileInfo::exists(onePage));
    // Destroying the canvas removes its page file but still leaves the foreign file.
    one.reset();
    EXPECT_FALSE(QFileInfo::exists(onePage));
    EXPECT_EQ(testfiles::ReadBytes(foreign), "keep");
}

TEST_F(PageTest, DefaultFolderIsTheCanvasOwnAndGoesWithIt)
{
    QString page;
    {
        TKAVRI2DDrawCanvas c(nullptr, W, H);
        // Without SetTempPath the canvas has a folder of its own, which goes away with the canvas
        // along with the page in it.
        EXPECT_FALSE(c.TempPath().isEmpty());
        c.New();
        page = c.PageFilename();
        EXPECT_TRUE(page.startsWith(c.TempPath()));
        EXPECT_TRUE(QFileInfo::exists(page));
    }
    EXPECT_FALSE(QFileInfo::exists(page));
}

TEST_F(PageTest, APageOutsideTheListIsWrittenWhole)
{
    TKAVRI2DDrawCanvas a(nullptr, W, H);
    pen(a, 10, 10, 0xFF000007);
    const QString outside = dir.filePath("kept.OBT");
    // A page written on its own, not part of any canvas's page list.
    ASSERT_TRUE(a.SaveToPageFile(outside));

    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    ASSERT_TRUE(c.SetPageFilename(outside));
    // Opened by file name, the page is outside the list: the index is -1 while its layers show.
    EXPECT_EQ(c.pageIndex(), -1);
    EXPECT_EQ(colors(c), std::vector<uint32_t>({0xFF000007}));
    // Saving writes the whole page back, preview included.
    ASSERT_TRUE(c.SaveCurrrentPage());
    TKAVRIFilePage page;
    ASSERT_TRUE(page.LoadFromFile(outside));
    EXPECT_EQ(page.LayerInfo().size(), 1u);
    EXPECT_GT(page.PageInfo().PreviewSize, 0);
    // A missing file is refused, and the previous file name stays.
    EXPECT_FALSE(c.SetPageFilename(dir.filePath("missing.OBT")));
    EXPECT_EQ(c.PageFilename(), outside);
}

TEST_F(PageTest, AFailedPageWriteIsReported)
{
    ASSERT_TRUE(testfiles::WriteBytes(dir.filePath("plain"), "x"));
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    // The temp folder sits below a file, so neither the first page nor a page file there can be
    // written.
    c.SetTempPath(dir.filePath("plain/temp"));
    EXPECT_FALSE(c.New());
    pen(c, 10, 10, 0xFF000001);
    EXPECT_FALSE(c.SaveToPageFile(dir.filePath("plain/page.OBT")));
}

TEST_F(PageTest, APageThatCannotBeWrittenIsNotLeft)
{
    const QString sub = dir.filePath("sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString shown = QDir(sub).filePath("page.OBT");
    {
        TKAVRI2DDrawCanvas a(nullptr, W, H);
        ASSERT_TRUE(a.SaveToPageFile(shown));
    }
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    ASSERT_TRUE(c.SetPageFilename(shown));
    pen(c, 10, 10, 0xFF000001);
    // The page's folder turns into a file: the page can no longer be written.
    ASSERT_TRUE(QDir(sub).removeRecursively());
    ASSERT_TRUE(testfiles::WriteBytes(sub, "x"));

    // New, Insert and SetpageIndex each write the shown page first. With that write failing, each
    // returns false and leaves the name, count and layers unchanged.
    EXPECT_FALSE(c.New());
    EXPECT_FALSE(c.Insert());
    EXPECT_FALSE(c.SetpageIndex(0));
    EXPECT_EQ(c.PageFilename(), shown);
    EXPECT_EQ(c.PageCount(), 1);
    EXPECT_EQ(colors(c), std::vector<uint32_t>({0xFF000001}));
}

TEST_F(PageTest, BusyBoxIsHiddenAfterWork)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetTempPath(temp());
    c.New();
    c.ShowMessageBox("Loading...");
    c.HideMessageBox();
    // The results of the save and load are not checked; only the screenshot matters.
    c.SaveToFile(dir.filePath("b.kdoc"));
    c.LoadFromFile(dir.filePath("b.kdoc"));
    // Nothing of the box is left on the canvas.
    const gfx::Bitmap shot(c.makeScreenshot());
    // The board centre, where the box was, shows plain white.
    EXPECT_EQ(shot.pixel(W / 2, H / 2), 0xFFFFFFFFu);
}

TEST_F(PageTest, AReloadedShapePaintsThePixelsItPaintedBefore)
{
    struct Case {
        TDrawTool tool;
        float thickness;
        TvgPoint from, to;
    };
    const Case cases[] = {
        {dtLine, 40.0f, {60, 80}, {170, 130}},
        {dtLine, 40.0f, {330, 230}, {220, 150}}, // dragged up and left
        {dtLine, 25.0f, {200, 40}, {200, 250}},
        {dtLine, 3.0f, {50, 250}, {350, 60}},
        {dtRectangle, 30.0f, {80, 60}, {300, 220}},
        {dtEllipse, 30.0f, {300, 220}, {80, 60}},
    };
    // Each case is drawn with its tool from press to release, then compared pixel by pixel after a
    // save and reload.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.tool) << " " << k.thickness << " from " << k.from.X << "," << k.from.Y);
        TKAVRI2DDrawCanvas a(nullptr, W, H);
        a.SetDrawTool(k.tool);
        a.SetDrawThickness(k.thickness);
        a.PenDown(0, 1, k.from.X, k.from.Y);
        a.PenMove(0, -1, k.to.X, k.to.Y);
        a.PenUp(0, 1, k.to.X, k.to.Y);
        // The stroke is queued, and settle lets it finish before the layer count is read.
        settle(a);
        ASSERT_EQ(a.Layers().size(), 1u);
        const QImage before = a.makeScreenshot();
        QByteArray stream;
        ASSERT_TRUE(a.SaveToPageStream(stream));

        TKAVRI2DDrawCanvas b(nullptr, W, H);
        ASSERT_TRUE(b.LoadFromPageStream(stream));
        ASSERT_EQ(b.Layers().size(), 1u);
        const QImage after = b.makeScreenshot();
        int differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                differ += before.pixel(x, y) != after.pixel(x, y);
        // An exact match is required, with no tolerance as for JPEG pictures, since no picture is
        // involved.
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(PageTest, TheBusyBoxShowsInFrontOfTheLayers)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    // The picture is W by H, so every pixel around the box reads red.
    c.Image_LoadFromBitmap(picture(W, H, Red), W, H, false); // covers the whole board
    c.ShowMessageBox("Loading...");
    const gfx::Bitmap shot(c.makeScreenshot());
    // Inside the box, away from its text and rounded corners.
    EXPECT_NE(shot.pixel(W / 2 - 140, H / 2 + 15), Red);
    EXPECT_NE(shot.pixel(W / 2 + 140, H / 2 - 15), Red);
    // The board corner lies outside the box.
    EXPECT_EQ(shot.pixel(10, 10), Red);
    c.HideMessageBox();
    // Once the box is hidden, its spot shows the picture again.
    EXPECT_EQ(gfx::Bitmap(c.makeScreenshot()).pixel(W / 2 + 140, H / 2 - 15), Red);
}
