/*
 * Checks the drawing definitions that the file format rests on: enum widths and values, zeroed new
 * points, and the byte layouts written and read for a TDrawInfo and for each TDrawEvent. The
 * append and read helpers are checked against hand-built little-endian bytes and against each
 * other. The point reader is also checked for refusing counts its buffer cannot hold.
 */
#include "draw/u_KAVRI2DDrawDefine.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DrawDefine, EnumerationValuesAndWidths)
{
    // One-byte tool enums and four-byte style enums give the 33-byte info record below: 1 + 8 × 4
    // = 33.
    static_assert(sizeof(TDrawTool) == 1 && sizeof(TInputEvent) == 1);
    static_assert(sizeof(TvgBrushStyle) == 4 && sizeof(TvgStrokeCap) == 4);
    static_assert(sizeof(TvgStrokeDash) == 4 && sizeof(TvgStrokeJoin) == 4);
    EXPECT_EQ(dtPen, 3);
    EXPECT_EQ(dtEraser, 8);
    EXPECT_EQ(dtEraserHand, 10);
    EXPECT_EQ(dtFillRectangle, 14);
    EXPECT_EQ(dtVector, 17);
    EXPECT_EQ(dtArea, 19);
    EXPECT_EQ(dtEnd, 20);
    EXPECT_EQ(ieUp, 2);
    EXPECT_EQ(vgBrushVisual, 5);
    EXPECT_EQ(vgCapRound, 1);
    EXPECT_EQ(vgDashCustom, 5);
    EXPECT_EQ(vgJoinBevel, 2);
}

TEST(DrawDefine, NewPointsAreAllZero)
{
    TDrawEventArray a(3);
    for (const TDrawEvent& ev : a) {
        EXPECT_EQ(ev.Position.X, 0.0f);
        EXPECT_EQ(ev.Position.Y, 0.0f);
        EXPECT_EQ(ev.Pressure, 0.0f);
        EXPECT_EQ(ev.Time, 0u);
        EXPECT_FALSE(ev.Pass);
    }
}

TEST(DrawDefine, DrawInfoIs33BytesLittleEndianFieldByField)
{
    TDrawInfo info;
    info.DrawTool = dtMarker;
    info.StrokeColor = 0xFF1072C5u;
    info.StrokeThickness = 1.5f; // 0x3FC00000
    info.StrokeStyle = vgBrushSolid;
    info.StrokeCap = vgCapRound;
    info.StrokeDash = vgDashDashDot;
    info.StrokeJoin = vgJoinBevel;
    info.FillColor = 0x80102030u;
    info.FillStyle = vgBrushBitmap;

    QByteArray bytes;
    AppendDrawInfo(bytes, info);
    // Every multi-byte field is stored low byte first, so 0xFF1072C5 becomes C5 72 10 FF.
    const unsigned char expected[33] = {
        5,                      // DrawTool
        0xC5, 0x72, 0x10, 0xFF, // StrokeColor
        0x00, 0x00, 0xC0, 0x3F, // StrokeThickness
        1, 0, 0, 0,             // StrokeStyle
        1, 0, 0, 0,             // StrokeCap
        3, 0, 0, 0,             // StrokeDash
        2, 0, 0, 0,             // StrokeJoin
        0x30, 0x20, 0x10, 0x80, // FillColor
        3, 0, 0, 0,             // FillStyle
    };
    ASSERT_EQ(bytes.size(), 33);
    EXPECT_EQ(std::memcmp(bytes.constData(), expected, 33), 0);
    // Reading the same bytes back gives a struct equal to the one written.
    EXPECT_EQ(ReadDrawInfo(reinterpret_cast<const uint8_t*>(bytes.constData())), info);
}

TEST(DrawDefine, DrawEventIs17BytesAndRoundTrips)
{
    TDrawEventArray points(2);
    points[0].Position = {-2.0f, 0.5f}; // 0xC0000000, 0x3F000000
    points[0].Pressure = -1.0f;         // 0xBF800000
    points[0].Time = 0x01020304u;
    points[0].Pass = true;
    points[1].Position = {100.25f, 7.0f};
    points[1].Pressure = 8.0f;

    QByteArray bytes;
    AppendDrawEvents(bytes, points);
    // Each point is X, Y and Pressure as floats, Time as a 32-bit value and one Pass byte: 12 + 4
    // + 1 = 17 bytes, so two points take 34.
    ASSERT_EQ(bytes.size(), 34);
    const unsigned char first[17] = {0, 0, 0, 0xC0, 0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF, 4, 3, 2, 1, 1};
    EXPECT_EQ(std::memcmp(bytes.constData(), first, 17), 0);
    // Offset 33 is 17 + 16, the last byte of the second record.
    EXPECT_EQ(uint8_t(bytes[33]), 0); // Pass of the second point

    TDrawEventArray back;
    ASSERT_TRUE(ReadDrawEvents(bytes.constData(), std::size_t(bytes.size()), 2, back));
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].Position.X, points[i].Position.X);
        EXPECT_EQ(back[i].Position.Y, points[i].Position.Y);
        EXPECT_EQ(back[i].Pressure, points[i].Pressure);
        EXPECT_EQ(back[i].Time, points[i].Time);
        EXPECT_EQ(back[i].Pass, points[i].Pass);
    }
}

TEST(DrawDefine, ReadingMorePointsThanBytesIsRefused)
{
    // 33 bytes hold one whole point but not two, and the refused read leaves the output's size as
    // it was.
    QByteArray bytes(33, '\0');
    TDrawEventArray out(1);
    EXPECT_FALSE(ReadDrawEvents(bytes.constData(), std::size_t(bytes.size()), 2, out));
    EXPECT_EQ(out.size(), 1u);
    // A count whose byte total cannot fit in size_t is refused as well.
    EXPECT_FALSE(ReadDrawEvents(bytes.constData(), std::size_t(bytes.size()), std::size_t(-1), out));
}

TEST(DrawDefine, AnyNonZeroPassByteReadsAsErased)
{
    uint8_t raw[17] = {};
    // Offset 16 is the Pass byte.
    raw[16] = 7;
    EXPECT_TRUE(ReadDrawEvent(raw).Pass);
    raw[16] = 0;
    EXPECT_FALSE(ReadDrawEvent(raw).Pass);
}
