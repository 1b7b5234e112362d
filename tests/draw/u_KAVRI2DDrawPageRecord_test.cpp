/*
 * Tests KAVRIRecordInput, which turns a layer's stored points back into the input a stroke model
 * takes, so a saved page can rebuild its shapes. Each test stores an input through
 * TKAVRI2DPathModel, converts the stored points back, and stores them again. It then compares the
 * points, their erased marks and the frame size with the first pass. Types that keep no points,
 * and empty point lists, must yield no input at all.
 */
#include "draw/u_KAVRI2DDrawPageRecord.h"
#include "tests/draw/DrawTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a layer's stored points from input, as a stroke factory does.
TDrawEventArray stored(TPathKind AKind, const TDrawInfo& AInfo, const TDrawEventArray& AInput, TLayerPlacement* AFrame = nullptr)
{
    // SetDrawEvent must succeed for every input here. The frame it computes is handed back only
    // when asked for.
    TKAVRI2DPathModel m(AKind);
    m.SetDrawInfo(AInfo);
    TLayerPlacement f;
    EXPECT_TRUE(m.SetDrawEvent(AInput, f));
    if (AFrame)
        *AFrame = f;
    return m.DrawEvent();
}

// Positions may differ by up to 0.001 after the round trip, but the Pass marks must match exactly.
void expectSamePoints(const TDrawEventArray& a, const TDrawEventArray& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].Position.X, b[i].Position.X, 1e-3) << i;
        EXPECT_NEAR(a[i].Position.Y, b[i].Position.Y, 1e-3) << i;
        EXPECT_EQ(a[i].Pass, b[i].Pass) << i;
    }
}

} // namespace

TEST(PageRecord, RebuiltShapesHaveTheSavedPointsAndFrame)
{
    struct Case {
        TLayerType type;
        TPathKind kind;
        TDrawTool tool;
        TDrawEventArray input;
    };
    // The three ellipse cases drag towards the top-left, towards the bottom-right, and across the
    // diagonal. Each drag direction must rebuild to the same ring and frame.
    const Case cases[] = {
        {ltPen, TPathKind::Pen, dtPen, {at(100, 100, 1), at(130, 120), at(170, 90), at(180, 95, 1)}},
        {ltBrush, TPathKind::Brush, dtBrush, {at(10, 10, 1), at(60, 40), at(90, 45, 1)}},
        {ltMarker, TPathKind::Marker, dtMarker, {at(300, 20, 1), at(200, 80, 1)}},
        // A shape's stroke is its press and release point.
        {ltRectangle, TPathKind::Rectangle, dtRectangle, {at(300, 200, 1), at(120, 80, 1)}},
        {ltRectangle, TPathKind::FillRectangle, dtFillRectangle, {at(40, 50, 1), at(240, 150, 1)}},
        {ltEllipse, TPathKind::Ellipse, dtEllipse, {at(200, 100, 1), at(60, 30, 1)}},
        {ltEllipse, TPathKind::Ellipse, dtEllipse, {at(60, 30, 1), at(200, 100, 1)}},
        {ltEllipse, TPathKind::Ellipse, dtEllipse, {at(60, 100, 1), at(200, 30, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const TDrawInfo i = info(c.tool, 6.0f);
        TLayerPlacement savedFrame, rebuiltFrame;
        const TDrawEventArray saved = stored(c.kind, i, c.input, &savedFrame);
        // Rebuilding starts from the stored points, not the original input, so only what a saved
        // page keeps is used.
        const TDrawEventArray rebuilt = stored(c.kind, i, KAVRIRecordInput(c.type, saved), &rebuiltFrame);
        expectSamePoints(rebuilt, saved);
        EXPECT_NEAR(rebuiltFrame.Width, savedFrame.Width, 1e-3);
        EXPECT_NEAR(rebuiltFrame.Height, savedFrame.Height, 1e-3);
    }
}

TEST(PageRecord, LineIsRebuiltFromItsFirstDotTowardsItsLast)
{
    const TDrawInfo i = info(dtLine, 4.0f);
    TLayerPlacement savedFrame, rebuiltFrame;
    const TDrawEventArray saved = stored(TPathKind::Line, i, {at(400, 100, 1), at(100, 300, 1)}, &savedFrame);
    // A line is rebuilt from just two points, its first and last stored dot.
    const TDrawEventArray input = KAVRIRecordInput(ltLine, saved);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].Position.X, saved.front().Position.X);
    EXPECT_EQ(input[0].Position.Y, saved.front().Position.Y);
    EXPECT_EQ(input[1].Position.X, saved.back().Position.X);
    EXPECT_EQ(input[1].Position.Y, saved.back().Position.Y);
    stored(TPathKind::Line, i, input, &rebuiltFrame);
    // The release point itself is not among the dots: the frame may come out up to a step short.
    EXPECT_LE(rebuiltFrame.Width, savedFrame.Width);
    EXPECT_GT(rebuiltFrame.Width, savedFrame.Width - i.StrokeThickness);
    EXPECT_LE(rebuiltFrame.Height, savedFrame.Height);
    EXPECT_GT(rebuiltFrame.Height, savedFrame.Height - i.StrokeThickness);
}

TEST(PageRecord, ErasedMarksComeThroughForStrokes)
{
    const TDrawInfo i = info(dtPen, 5.0f);
    TDrawEventArray saved = stored(TPathKind::Pen, i, {at(0, 0, 1), at(50, 0), at(100, 0, 1)});
    // The middle point is marked erased. Its Pass flag must survive the round trip, or an undone
    // erase would be lost when the page is reloaded.
    saved[1].Pass = true;
    expectSamePoints(stored(TPathKind::Pen, i, KAVRIRecordInput(ltPen, saved)), saved);
}

TEST(PageRecord, TypesWithoutPointsGiveNoInput)
{
    const TDrawEventArray some {at(1, 1), at(2, 2)};
    // Image and vector layers, and ltNone, yield no input even when points are given.
    EXPECT_TRUE(KAVRIRecordInput(ltNone, some).empty());
    EXPECT_TRUE(KAVRIRecordInput(ltVector, some).empty());
    EXPECT_TRUE(KAVRIRecordInput(ltImage, some).empty());
    EXPECT_TRUE(KAVRIRecordInput(ltPen, {}).empty());
    EXPECT_TRUE(KAVRIRecordInput(ltEllipse, {}).empty());
}
