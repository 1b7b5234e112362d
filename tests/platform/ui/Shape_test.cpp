#include "platform/ui/Circle.h"
#include "platform/ui/Ellipse.h"
#include "platform/ui/Rectangle.h"

#include <gtest/gtest.h>

namespace {

TEST(Shape, OutlineRunsInsideTheObject)
{
    ui::Rectangle r;
    r.setSize(300, 150);
    r.setStrokeThickness(3);
    EXPECT_EQ(r.shapeRect(), QRectF(1.5, 1.5, 297, 147));
    r.setStroke(ui::Brush::none());
    EXPECT_EQ(r.shapeRect(), QRectF(0, 0, 300, 150));
}

TEST(Rectangle, FillAndStrokeLandWhereTheyShould)
{
    ui::Rectangle r;
    r.setSize(40, 20);
    r.setFill(ui::Brush::solid(ui::Brush::colorFromText("#FFFF0000")));
    r.setStroke(ui::Brush::solid(ui::Brush::colorFromText("#FF0000FF")));
    r.setStrokeThickness(2);
    QImage shot = r.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(39, 10), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(20, 10), QColor(Qt::red));

    r.setSides(ui::sdTop); // only the top is outlined
    shot = r.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(20, 0), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(1, 10), QColor(Qt::red)); // the fill reaches the outline's middle
    EXPECT_EQ(shot.pixelColor(20, 18), QColor(Qt::red));
}

TEST(Rectangle, OnlyTheChosenCornersAreRounded)
{
    ui::Rectangle r;
    r.setSize(40, 40);
    r.setFill(ui::Brush::solid(Qt::red));
    r.setStroke(ui::Brush::none());
    r.setRadius(10, 10);
    QImage shot = r.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(39, 39).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::red));

    r.setCorners(ui::crTopLeft);
    shot = r.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(39, 0), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(39, 39), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(0, 39), QColor(Qt::red));
}

TEST(Ellipse, FillsTheInscribedEllipse)
{
    ui::Ellipse e;
    e.setSize(30, 20);
    e.setFill(ui::Brush::solid(Qt::green));
    e.setStroke(ui::Brush::none());
    const QImage shot = e.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(1, 10).green(), 255);
}

TEST(Brush, ColoursFromTextCarryAlphaFirst)
{
    const QColor c = ui::Brush::colorFromText("#80102030");
    EXPECT_EQ(c.alpha(), 0x80);
    EXPECT_EQ(c.red(), 0x10);
    EXPECT_EQ(c.green(), 0x20);
    EXPECT_EQ(c.blue(), 0x30);
    EXPECT_FALSE(ui::Brush::solid(ui::Brush::colorFromText("#00FFFFFF")).visible());
    EXPECT_FALSE(ui::Brush::none().visible());
}

} // namespace

namespace {

TEST(Circle, StaysRoundInAWideObject)
{
    ui::Circle c;
    c.setSize(60, 20);
    c.setFill(ui::Brush::solid(Qt::green));
    c.setStroke(ui::Brush::none());
    const QImage shot = c.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(30, 10), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(10, 10).alpha(), 0); // an ellipse would fill this
    EXPECT_EQ(shot.pixelColor(50, 10).alpha(), 0);
}

} // namespace
