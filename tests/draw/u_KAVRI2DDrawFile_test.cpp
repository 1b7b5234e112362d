/*
 * Exercises the page file format end to end: the byte layout of pages, pen records and the
 * document header, round trips through TKAVRIReader, and refusal of wrong versions, cut-off
 * streams and counts larger than the bytes that follow. It also covers saving live canvas layers
 * into records and saving and loading files on disk. Helpers build a sample page and read
 * little-endian fields at fixed offsets. Each failed load is also checked to leave the target page
 * or document as it was.
 */
#include "draw/u_KAVRI2DDrawFile.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "tests/draw/DrawTestPoints.h"

#include "platform/core/Debug.h"
#include "platform/gfx/ImageCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

QImage opaque(int w, int h)
{
    // Every pixel has full alpha, which makes the picture setters choose JPEG.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0xFF3060A0);
    return img;
}

QImage seeThrough(int w, int h)
{
    QImage img = opaque(w, h);
    // One half-transparent pixel is enough to make the picture setters choose PNG.
    img.setPixel(0, 0, 0x80FF0000);
    return img;
}

uint32_t u32At(const QByteArray& b, qsizetype at)
{
    // memcpy avoids an unaligned read; the value comes out in host order, so the checks built on
    // it hold on a little-endian host.
    uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

float f32At(const QByteArray& b, qsizetype at) { return std::bit_cast<float>(u32At(b, at)); }

int64_t i64At(const QByteArray& b, qsizetype at)
{
    int64_t v = 0;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}

QByteArray pageBytes(const TKAVRIFilePage& page)
{
    QByteArray out;
    // A failed save is reported here, but whatever bytes were written are still returned.
    EXPECT_TRUE(page.SaveToStream(&out));
    return out;
}

TKAVRIFileLayerInfo penRecord(int points)
{
    TKAVRIFileLayerInfo r;
    r.LayerType = ltPen;
    r.DrawInfo = info(dtPen, 5.0f, 0xFF102030);
    // Point i sits at (3i, 2i) with pressure 1 + i, so point 1 has Y = 2, the value checked at its
    // offset in the layout test.
    for (int i = 0; i < points; ++i)
        r.DrawEvent.push_back(at(float(i * 3), float(i * 2), 1.0f + float(i)));
    // Each geometry field gets its own value, so a field written at the wrong offset shows up in
    // the layout test.
    r.Left = 1;
    r.Top = 2;
    r.Width = 30;
    r.Height = 40;
    r.Rotate = 15;
    r.OrgScale = 2;
    r.OrgWidth = 15;
    r.OrgHeight = 20;
    r.PositionX = 7;
    r.PositionY = 8;
    return r;
}

// A page with a picture layer, a pen record, a preview and a background.
TKAVRIFilePage samplePage()
{
    TKAVRIFilePage page;
    page.PageInfo().BackgroundColor = 0xFFE0E0E0;
    page.PageInfo().Zoom = 1.5f;
    page.PageInfo().Left = -3.0f;
    page.PageInfo().Top = 4.0f;
    EXPECT_TRUE(page.PageInfo().SetPreview(opaque(8, 6)));
    EXPECT_TRUE(page.PageInfo().SetBackground(seeThrough(5, 4)));
    page.AddLayerInfo(std::make_unique<TKAVRIFileLayerInfo>(penRecord(3)));
    auto image = std::make_unique<TKAVRIFileLayerInfo>();
    image->LayerType = ltImage;
    // The picture layer's BitmapData is filled by encoding a 4×4 image straight into it through a
    // QBuffer.
    QBuffer buf(&image->BitmapData);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(gfx::writeImageStream(opaque(4, 4), buf));
    page.AddLayerInfo(std::move(image));
    return page;
}

// Compares every field a record stores, each point field by field, and the encoded bitmap bytes.
void expectSameRecord(const TKAVRIFileLayerInfo& a, const TKAVRIFileLayerInfo& b)
{
    EXPECT_EQ(a.LayerType, b.LayerType);
    EXPECT_EQ(a.DrawInfo, b.DrawInfo);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Rotate, b.Rotate);
    EXPECT_EQ(a.OrgScale, b.OrgScale);
    EXPECT_EQ(a.OrgWidth, b.OrgWidth);
    EXPECT_EQ(a.OrgHeight, b.OrgHeight);
    EXPECT_EQ(a.PositionX, b.PositionX);
    EXPECT_EQ(a.PositionY, b.PositionY);
    ASSERT_EQ(a.DrawEvent.size(), b.DrawEvent.size());
    for (std::size_t i = 0; i < a.DrawEvent.size(); ++i) {
        EXPECT_EQ(a.DrawEvent[i].Position.X, b.DrawEvent[i].Position.X);
        EXPECT_EQ(a.DrawEvent[i].Position.Y, b.DrawEvent[i].Position.Y);
        EXPECT_EQ(a.DrawEvent[i].Pressure, b.DrawEvent[i].Pressure);
        EXPECT_EQ(a.DrawEvent[i].Time, b.DrawEvent[i].Time);
        EXPECT_EQ(a.DrawEvent[i].Pass, b.DrawEvent[i].Pass);
    }
    EXPECT_EQ(a.BitmapData, b.BitmapData);
}

} // namespace

TEST(DrawFile, EmptyPageIsFortyBytesPlusItsPreview)
{
    TKAVRIFilePage page;
    page.PageInfo().BackgroundColor = 0xFF112233;
    page.PageInfo().Zoom = 2.0f;
    page.PageInfo().Left = 5.0f;
    page.PageInfo().Top = 6.0f;
    QByteArray bytes = pageBytes(page);
    // An empty page is a 4-byte version, an 8-byte preview size, the 4-byte colour, an 8-byte
    // background size, a 4-byte layer count and three floats for zoom, left and top: 4 + 8 + 4 + 8
    // + 4 + 12 = 40.
    ASSERT_EQ(bytes.size(), 40);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("0000803F")); // 1.0
    EXPECT_EQ(i64At(bytes, 4), 0);
    EXPECT_EQ(u32At(bytes, 12), 0xFF112233u);
    EXPECT_EQ(i64At(bytes, 16), 0);
    EXPECT_EQ(u32At(bytes, 24), 0u);
    EXPECT_EQ(f32At(bytes, 28), 2.0f);
    EXPECT_EQ(f32At(bytes, 32), 5.0f);
    EXPECT_EQ(f32At(bytes, 36), 6.0f);

    ASSERT_TRUE(page.PageInfo().SetPreview(opaque(16, 9)));
    const qsizetype p = page.PageInfo().Preview.size();
    ASSERT_GT(p, 0);
    bytes = pageBytes(page);
    // The preview bytes sit between their size and the colour, so every later field moves p bytes
    // on.
    EXPECT_EQ(bytes.size(), 40 + p);
    EXPECT_EQ(i64At(bytes, 4), p);
    EXPECT_EQ(bytes.mid(12, p), page.PageInfo().Preview);
    EXPECT_EQ(u32At(bytes, 12 + p), 0xFF112233u);
}

TEST(DrawFile, PenRecordOfThreePointsIs137Bytes)
{
    const TKAVRIFileLayerInfo r = penRecord(3);
    QByteArray bytes;
    ASSERT_TRUE(r.SaveToStream(&bytes));
    // One layer-type byte, the 33-byte draw info, ten geometry floats, a 4-byte point count, three
    // 17-byte points and an 8-byte bitmap size: 1 + 33 + 40 + 4 + 51 + 8 = 137.
    ASSERT_EQ(bytes.size(), 137);
    EXPECT_EQ(uint8_t(bytes[0]), uint8_t(ltPen));
    EXPECT_EQ(uint8_t(bytes[1]), uint8_t(dtPen));
    EXPECT_EQ(u32At(bytes, 2), 0xFF102030u);
    EXPECT_EQ(f32At(bytes, 34), 1.0f);  // Left
    EXPECT_EQ(f32At(bytes, 50), 15.0f); // Rotate
    EXPECT_EQ(f32At(bytes, 70), 8.0f);  // PositionY
    // The point count sits at 34 + 40 = 74, and the points start at 78.
    EXPECT_EQ(u32At(bytes, 74), 3u);
    EXPECT_EQ(f32At(bytes, 78 + 17 + 4), 2.0f); // second point's Y
    // The bitmap size follows the points at 78 + 51 = 129 and is zero for a record without a
    // picture.
    EXPECT_EQ(i64At(bytes, 129), 0);
}

TEST(DrawFile, HeaderIsTwentyBytes)
{
    TKAVRIFileHeader h;
    h.PageCount = 3;
    h.CurrentPage = 1;
    h.MakeTime = 45000.5;
    QByteArray bytes;
    h.SaveToStream(&bytes);
    // The header is the 4-byte version, a double for MakeTime, then the 32-bit page count and
    // current page: 4 + 8 + 4 + 4 = 20.
    ASSERT_EQ(bytes.size(), 20);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("0000803F"));
    double t = 0;
    std::memcpy(&t, bytes.constData() + 4, 8);
    EXPECT_EQ(t, 45000.5);
    EXPECT_EQ(u32At(bytes, 12), 3u);
    EXPECT_EQ(u32At(bytes, 16), 1u);

    h.SaveToStream(nullptr); // nothing happens without a stream
    TKAVRIFileHeader back;
    TKAVRIReader r(bytes);
    ASSERT_TRUE(back.LoadFromStream(&r));
    EXPECT_EQ(back.PageCount, 3);
    EXPECT_EQ(back.CurrentPage, 1);
    EXPECT_EQ(back.MakeTime, 45000.5);
    // Being one byte short of the header is enough to fail the load.
    TKAVRIReader shortReader(bytes.left(19));
    EXPECT_FALSE(back.LoadFromStream(&shortReader));
}

TEST(DrawFile, NewHeaderCarriesThePresentDay)
{
    const QDateTime now = QDateTime::currentDateTime();
    // A new header stamps the current time; the tolerance is one hour expressed in days.
    EXPECT_NEAR(TKAVRIFileHeader().MakeTime, KAVRIDateTimeToDays(now), 1.0 / 24);
    // The result is whole days plus the time of day as a fraction, so noon adds 0.5.
    EXPECT_EQ(KAVRIDateTimeToDays(QDateTime(QDate(1899, 12, 31), QTime(12, 0))), 1.5);
}

TEST(DrawFile, OtherVersionsAreRefused)
{
    const QByteArray good = pageBytes(samplePage());
    // The values are one step above 1.0 in the float's last bit, 0.9 as a float, zero and all bits
    // set; none of them is the 1.0 that a good page starts with.
    for (uint32_t version : {0x3F800001u, std::bit_cast<uint32_t>(0.9f), 0u, 0xFFFFFFFFu}) {
        QByteArray bad = good;
        std::memcpy(bad.data(), &version, 4);
        TKAVRIFilePage page = samplePage();
        page.PageInfo().Zoom = 9.0f;
        QStringList debug;
        // The sink collects debug messages so the test can check that the page reports exactly one
        // version failure.
        core::setDebugSink([&](const QString& t) { debug << t; });
        TKAVRIReader r(bad);
        EXPECT_FALSE(page.LoadFromStream(&r)) << std::hex << version;
        // The sink is reset before the checks, so later messages do not reach a list that goes out
        // of scope at the end of this pass.
        core::setDebugSink({});
        EXPECT_EQ(debug, QStringList {QStringLiteral("page Version Fail")});
        EXPECT_EQ(page.PageInfo().Zoom, 9.0f); // untouched
        EXPECT_EQ(page.LayerInfo().size(), 2u);

        TKAVRIFileDocument doc;
        doc.Pages.push_back(std::make_unique<TKAVRIFilePage>(samplePage()));
        QByteArray docBytes;
        ASSERT_TRUE(doc.SaveToStream(&docBytes));
        // The document stream begins with its header, whose first four bytes are a version too.
        std::memcpy(docBytes.data(), &version, 4);
        TKAVRIReader dr(docBytes);
        // Messages from the document load are dropped; only the result and the untouched page list
        // are checked.
        core::setDebugSink([](const QString&) {});
        EXPECT_FALSE(doc.LoadFromStream(&dr));
        core::setDebugSink({});
        EXPECT_EQ(doc.Pages.size(), 1u);
    }
}

TEST(DrawFile, PageRoundTripKeepsEverything)
{
    const TKAVRIFilePage page = samplePage();
    const QByteArray bytes = pageBytes(page);
    TKAVRIFilePage back;
    TKAVRIReader r(bytes);
    ASSERT_TRUE(back.LoadFromStream(&r));
    // Remaining() of zero means the load consumed exactly the bytes the save wrote.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(back.PageInfo().BackgroundColor, 0xFFE0E0E0u);
    EXPECT_EQ(back.PageInfo().Zoom, 1.5f);
    EXPECT_EQ(back.PageInfo().Left, -3.0f);
    EXPECT_EQ(back.PageInfo().Top, 4.0f);
    // LayerCount and DrawEventCount are filled in by the load from what it read.
    EXPECT_EQ(back.PageInfo().LayerCount, 2);
    EXPECT_EQ(back.PageInfo().Preview, page.PageInfo().Preview);
    EXPECT_EQ(back.PageInfo().Background, page.PageInfo().Background);
    ASSERT_EQ(back.LayerInfo().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        expectSameRecord(*back.LayerInfo()[i], *page.LayerInfo()[i]);
    EXPECT_EQ(back.LayerInfo()[0]->DrawEventCount, 3);
    // Saving the loaded page gives the same bytes again.
    EXPECT_EQ(pageBytes(back), bytes);
}

TEST(DrawFile, PicturesArePngWhenSeeThroughElseJpeg)
{
    TKAVRIFilePageInfo info;
    ASSERT_TRUE(info.SetBackground(seeThrough(6, 6)));
    // The PNG signature shows the see-through picture was stored losslessly, with its alpha.
    EXPECT_TRUE(info.Background.startsWith("\x89PNG"));
    ASSERT_TRUE(info.SetPreview(opaque(6, 6)));
    // The JPEG start marker shows the opaque picture was stored as JPEG.
    EXPECT_TRUE(info.Preview.startsWith("\xFF\xD8"));
    // Quality 100: an opaque picture comes back nearly exact.
    QBuffer b(&info.Preview);
    b.open(QIODevice::ReadOnly);
    const QImage back = gfx::readImage(b);
    ASSERT_EQ(back.size(), QSize(6, 6));
    const QRgb px = back.pixel(3, 3);
    // Two levels either way allows for JPEG rounding on a flat colour.
    EXPECT_NEAR(qRed(px), 0x30, 2);
    EXPECT_NEAR(qGreen(px), 0x60, 2);
    EXPECT_NEAR(qBlue(px), 0xA0, 2);
    // A null image is accepted and empties both the background and its size.
    ASSERT_TRUE(info.SetBackground(QImage()));
    EXPECT_EQ(info.BackgroundSize, 0);
    EXPECT_TRUE(info.Background.isEmpty());
}

TEST(DrawFile, EveryCutOfAValidDocumentFailsCleanly)
{
    TKAVRIFileDocument doc;
    doc.Header.CurrentPage = 1;
    doc.Pages.push_back(std::make_unique<TKAVRIFilePage>(samplePage()));
    doc.Pages.push_back(std::make_unique<TKAVRIFilePage>());
    QByteArray bytes;
    ASSERT_TRUE(doc.SaveToStream(&bytes));

    TKAVRIFileDocument whole;
    TKAVRIReader all(bytes);
    ASSERT_TRUE(whole.LoadFromStream(&all));
    ASSERT_EQ(whole.Pages.size(), 2u);
    EXPECT_EQ(whole.Header.PageCount, 2);
    EXPECT_EQ(whole.Header.CurrentPage, 1);

    const QByteArray onePage = pageBytes(samplePage());
    // Every prefix shorter than the whole stream, from zero bytes up, must fail.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TKAVRIFileDocument mine;
        mine.Pages.push_back(std::make_unique<TKAVRIFilePage>());
        mine.Pages[0]->PageInfo().Zoom = 7.0f;
        const QByteArray cut = bytes.left(n);
        TKAVRIReader r(cut);
        ASSERT_FALSE(mine.LoadFromStream(&r)) << n;
        // After each failed load the document still holds its one page with a zoom of 7.
        ASSERT_EQ(mine.Pages.size(), 1u);
        ASSERT_EQ(mine.Pages[0]->PageInfo().Zoom, 7.0f);
    }
    for (qsizetype n = 0; n < onePage.size(); ++n) {
        TKAVRIFilePage page;
        page.PageInfo().Zoom = 7.0f;
        const QByteArray cut = onePage.left(n);
        TKAVRIReader r(cut);
        ASSERT_FALSE(page.LoadFromStream(&r)) << n;
        ASSERT_EQ(page.PageInfo().Zoom, 7.0f);
        // A failed page load leaves no layer records behind.
        ASSERT_TRUE(page.LayerInfo().empty());
    }
}

TEST(DrawFile, CountsBeyondTheBytesAreRefused)
{
    const QByteArray good = pageBytes(samplePage());
    // p and b are the encoded preview and background sizes, which place every later field.
    const qsizetype p = samplePage().PageInfo().Preview.size();
    const qsizetype b = samplePage().PageInfo().Background.size();
    struct Case {
        const char* what;
        qsizetype at;
        int width;
        int64_t value;
    };
    // Offsets follow the empty-page layout shifted by the two pictures. The preview size is at 4,
    // the background size at 16 + p and the layer count at 24 + p + b. The first pen record starts
    // at 40 + p + b, and its point count lies 74 bytes into that record.
    const Case cases[] = {
        {"negative preview", 4, 8, -1},
        {"huge preview", 4, 8, int64_t(1) << 40},
        {"preview one too long", 4, 8, int64_t(good.size())},
        {"negative background", 16 + p, 8, -5},
        {"huge background", 16 + p, 8, INT64_MAX},
        {"negative layer count", 24 + p + b, 4, -1},
        {"layer count too large", 24 + p + b, 4, 0x7FFFFFFF},
        {"negative point count", 40 + p + b + 74, 4, -1},
        {"point count too large", 40 + p + b + 74, 4, 0x10000000},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        // Only the low c.width bytes of the value are copied, so -1 written over 4 bytes is still
        // -1 as a 32-bit count.
        std::memcpy(bad.data() + c.at, &c.value, std::size_t(c.width));
        TKAVRIFilePage page;
        TKAVRIReader r(bad);
        EXPECT_FALSE(page.LoadFromStream(&r)) << c.what;
        // No refused count leaves a partial layer behind.
        EXPECT_TRUE(page.LayerInfo().empty()) << c.what;
    }
    TKAVRIFileDocument doc;
    QByteArray header;
    TKAVRIFileHeader h;
    // A page count of 0x7FFFFFFF is followed by the bytes of a single page, far fewer than that
    // many pages need.
    h.PageCount = 0x7FFFFFFF;
    h.SaveToStream(&header);
    header.append(good);
    TKAVRIReader r(header);
    EXPECT_FALSE(doc.LoadFromStream(&r));
    // A negative page count with no pages after it is refused too.
    h.PageCount = -1;
    header.clear();
    h.SaveToStream(&header);
    TKAVRIReader r2(header);
    EXPECT_FALSE(doc.LoadFromStream(&r2));
}

TEST(DrawFile, LayersRoundTripTheirGeometryAndPoints)
{
    ui::Object canvas;
    canvas.setSize(800, 600);
    auto* pen = new TKAVRI2DLayerPen(&canvas);
    pen->SetDrawInfo(info(dtPen, 6.0f, 0xFFFF0000));
    pen->SetDrawEvent({at(10, 10, 1), at(40, 30), at(80, 20, 1)});
    // As read back below, this sets OrgScale to 2, Left to 3 and Top to 4.
    pen->SetReference({2.0f, pen->width() / 2, pen->height() / 2, 3.0f, 4.0f});
    pen->setRotateAngle(30.0f);
    auto* rect = new TKAVRI2DLayerFillRectangle(&canvas);
    rect->SetDrawInfo(info(dtFillRectangle, 3.0f));
    rect->SetDrawEvent({at(100, 100, 1), at(200, 150, 1)});
    rect->SetReference({1.0f, rect->width(), rect->height(), 100.0f, 100.0f});
    auto* image = new TKAVRI2DLayerImage(&canvas);
    image->SetBitmap(gfx::Bitmap(seeThrough(10, 7)));
    image->setBounds(300, 50, 20, 14);
    auto* vector = new TKAVRI2DLayerVector(&canvas);
    vector->setBounds(5, 6, 7, 8);

    // The pen sits in a selection frame: its own place is recorded, and it goes back after.
    TKAVRI2DDrawSelection frame(&canvas);
    frame.SetLayer(pen);
    // The frame is centred on the pen, so the pen's place on the canvas is the frame's position
    // plus half the difference in size.
    const QPointF penPos = QPointF(frame.position()) + QPointF(frame.width() - pen->width(), frame.height() - pen->height()) / 2;

    TKAVRIFilePage page;
    for (TKAVRI2DLayer* l : std::initializer_list<TKAVRI2DLayer*> {pen, rect, image, vector})
        page.SaveLayer(l);
    // Saving does not take the pen out of its frame.
    EXPECT_EQ(pen->parent(), &frame);
    // LayerCount counts each layer that SaveLayer added.
    EXPECT_EQ(page.PageInfo().LayerCount, 4);

    TKAVRIFilePage back;
    const QByteArray bytes = pageBytes(page);
    TKAVRIReader r(bytes);
    ASSERT_TRUE(back.LoadFromStream(&r));
    ASSERT_EQ(back.LayerInfo().size(), 4u);

    const TKAVRIFileLayerInfo& p = *back.LayerInfo()[0];
    EXPECT_EQ(p.LayerType, ltPen);
    EXPECT_EQ(p.DrawInfo, pen->DrawInfo());
    EXPECT_EQ(p.OrgScale, 2.0f);
    EXPECT_EQ(p.OrgWidth, pen->OrgWidth());
    EXPECT_EQ(p.Left, 3.0f);
    EXPECT_EQ(p.Top, 4.0f);
    EXPECT_EQ(p.Rotate, 30.0f);
    EXPECT_NEAR(p.PositionX, penPos.x(), 0.01);
    EXPECT_NEAR(p.PositionY, penPos.y(), 0.01);
    EXPECT_EQ(p.Width, pen->width());
    ASSERT_EQ(p.DrawEvent.size(), pen->DrawEvent().size());
    for (std::size_t i = 0; i < p.DrawEvent.size(); ++i) {
        EXPECT_EQ(p.DrawEvent[i].Position.X, pen->DrawEvent()[i].Position.X);
        EXPECT_EQ(p.DrawEvent[i].Position.Y, pen->DrawEvent()[i].Position.Y);
        EXPECT_EQ(p.DrawEvent[i].Pressure, pen->DrawEvent()[i].Pressure);
    }

    const TKAVRIFileLayerInfo& f = *back.LayerInfo()[1];
    EXPECT_EQ(f.LayerType, ltRectangle);
    EXPECT_EQ(f.DrawInfo.DrawTool, dtFillRectangle);
    EXPECT_EQ(f.PositionX, float(rect->position().x()));
    EXPECT_EQ(f.Height, rect->height());
    // For the rectangle, OrgHeight equals its height, as given in its reference.
    EXPECT_EQ(f.OrgHeight, rect->height());
    EXPECT_EQ(f.DrawEvent.size(), rect->DrawEvent().size());

    const TKAVRIFileLayerInfo& i = *back.LayerInfo()[2];
    EXPECT_EQ(i.LayerType, ltImage);
    // A picture layer stores no draw info and no points, only its encoded bitmap, which is PNG
    // here because of the half-transparent pixel.
    EXPECT_EQ(i.DrawInfo, TDrawInfo {});
    EXPECT_TRUE(i.DrawEvent.empty());
    EXPECT_TRUE(i.BitmapData.startsWith("\x89PNG"));
    EXPECT_EQ(i.Width, 20.0f);
    EXPECT_EQ(i.PositionX, 300.0f);

    const TKAVRIFileLayerInfo& v = *back.LayerInfo()[3];
    EXPECT_EQ(v.LayerType, ltVector);
    // A vector layer's record holds only its geometry.
    EXPECT_EQ(v.DrawInfo, TDrawInfo {});
    EXPECT_TRUE(v.DrawEvent.empty());
    EXPECT_TRUE(v.BitmapData.isEmpty());
    EXPECT_EQ(v.Height, 8.0f);
}

TEST(DrawFile, FilesSaveLoadAndReportFailure)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a/b/page.OBT"));
    const TKAVRIFilePage page = samplePage();
    ASSERT_TRUE(page.SaveToFile(name)); // the folders are made
    TKAVRIFilePage back;
    ASSERT_TRUE(back.LoadFromFile(name));
    EXPECT_EQ(back.PageInfo().BackgroundColor, 0xFFE0E0E0u);
    EXPECT_EQ(back.LayerInfo().size(), 2u);
    // Loading a missing file reports failure.
    EXPECT_FALSE(back.LoadFromFile(dir.filePath(QStringLiteral("missing.OBT"))));

    // A folder where the file should go, and a file where a folder should go, both fail.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.OBT")));
    EXPECT_FALSE(page.SaveToFile(dir.filePath(QStringLiteral("taken.OBT"))));
    EXPECT_FALSE(page.SaveToFile(name + QStringLiteral("/inside.OBT")));
    // An empty name and a null stream are both refused.
    EXPECT_FALSE(page.SaveToFile(QString()));
    QByteArray* none = nullptr;
    EXPECT_FALSE(page.SaveToStream(none));

    TKAVRIFileDocument doc;
    doc.Pages.push_back(std::make_unique<TKAVRIFilePage>(samplePage()));
    const QString docName = dir.filePath(QStringLiteral("doc/board.kdoc"));
    ASSERT_TRUE(doc.SaveToFile(docName));
    TKAVRIFileDocument docBack;
    ASSERT_TRUE(docBack.LoadFromFile(docName));
    ASSERT_EQ(docBack.Pages.size(), 1u);
    EXPECT_EQ(docBack.Pages[0]->LayerInfo().size(), 2u);
    // A document save to a path that runs through an existing file fails, as a page save does.
    EXPECT_FALSE(doc.SaveToFile(name + QStringLiteral("/x")));

    // The failed saves left the earlier file whole.
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The page file still holds exactly the bytes of the first save.
    EXPECT_EQ(f.readAll(), pageBytes(page));
}

TEST(DrawFile, BackgroundColourSurvivesAPageRoundTrip)
{
    // The colours include zero and all bits set, so the whole 32-bit value must come back
    // unchanged.
    for (uint32_t colour : {0xFFE0E0E0u, 0x00000000u, 0x80123456u, 0xFFFFFFFFu}) {
        TKAVRIFilePage page;
        page.PageInfo().BackgroundColor = colour;
        TKAVRIFilePage back;
        const QByteArray bytes = pageBytes(page);
        TKAVRIReader r(bytes);
        ASSERT_TRUE(back.LoadFromStream(&r));
        EXPECT_EQ(back.PageInfo().BackgroundColor, colour);
    }
}

TEST(DrawFile, CountsWrittenAlwaysMatchWhatFollows)
{
    // Stale counts in the fields would make the page unreadable; the writer uses the real ones.
    TKAVRIFilePage page = samplePage();
    // None of these values is written: the page has 3 layers, and its background goes out at its
    // real encoded size.
    page.PageInfo().LayerCount = 7;
    page.PageInfo().PreviewSize = 3;
    page.PageInfo().BackgroundSize = 0;
    const TKAVRIFileLayerInfo stale = [] {
        TKAVRIFileLayerInfo r = penRecord(4);
        // The record holds 4 points and no bitmap, so the loaded record reads 4 and 0 whatever
        // these fields held.
        r.DrawEventCount = 99;
        r.BitmapSize = 12;
        return r;
    }();
    page.AddLayerInfo(std::make_unique<TKAVRIFileLayerInfo>(stale));
    const QByteArray bytes = pageBytes(page);
    TKAVRIFilePage back;
    TKAVRIReader r(bytes);
    ASSERT_TRUE(back.LoadFromStream(&r));
    // Nothing left over shows that every written count matched the bytes that follow it.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(back.PageInfo().LayerCount, 3);
    EXPECT_EQ(back.PageInfo().Background, page.PageInfo().Background);
    ASSERT_EQ(back.LayerInfo().size(), 3u);
    EXPECT_EQ(back.LayerInfo()[2]->DrawEventCount, 4);
    EXPECT_EQ(back.LayerInfo()[2]->BitmapSize, 0);
}
