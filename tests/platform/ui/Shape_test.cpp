/*
 * Tests how shapes paint by rendering them with makeScreenshot and reading single pixels. It
 * checks where the outline runs, the fill and stroke of rectangles, chosen rounded corners, the
 * inscribed ellipse, the round circle and brush colours parsed from text. One test builds a real
 * form and hides covers one at a time so the window repaints only those parts. It then compares
 * the window's grabbed pixels with a whole paint of the scene.
 */
#include "platform/ui/Circle.h"
#include "platform/ui/Ellipse.h"
#include "platform/ui/Rectangle.h"

#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Shape, OutlineRunsInsideTheObject)
{
    ui::Rectangle r;
    r.setSize(300, 150);
    r.setStrokeThickness(3);
    // The outline is centred on a rectangle inset by half the thickness: with 3, that is 1.5 on
    // each side, so the width is 300 - 3 = 297.
    EXPECT_EQ(r.shapeRect(), QRectF(1.5, 1.5, 297, 147));
    r.setStroke(ui::Brush::none());
    // With no stroke to show, the shape fills the whole object.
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
    // The corner and the right edge fall on the 2-pixel stroke, and the middle is fill.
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
    // A radius of 10 leaves both opposite corner pixels clear, while the middle stays filled.
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(39, 39).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::red));

    // Only the top-left corner stays rounded, so the other three corner pixels are filled again.
    r.setCorners(ui::crTopLeft);
    shot = r.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(39, 0), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(39, 39), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(0, 39), QColor(Qt::red));
}

namespace {

// Paints its rectangle yellow: what it leaves when it goes must be painted again by what is under it.
struct Cover : ui::Object {
    using ui::Object::Object;
    // Its yellow fill hides what lies under it until it is hidden, which forces a repaint of
    // exactly that part.
    void paint(QPainter& p) override { p.fillRect(localRect(), Qt::yellow); }
};

} // namespace

// A window repainted in parts shows a large rectangle as one painted whole does: the parts
// inside it, on its outline, across its edges and beside it, at whole and part-pixel places.
TEST(Rectangle, RepaintedInPartsLooksAsPaintedWhole)
{
    // With the rectangle at 20, 15 and size 340 x 250, it spans x 20..360 and y 15..265. The parts
    // lie inside it, across its left, bottom and right edges, on its top-left corner and above its
    // top.
    const QRect parts[] = {QRect(100, 100, 30, 20), QRect(18, 60, 12, 40), QRect(200, 255, 40, 20), QRect(0, 0, 60, 40),
        QRect(365, 100, 30, 30), QRect(150, 10, 20, 8)};
    // Each pass puts the rectangle at a whole-pixel place and at a part-pixel place.
    for (const QPointF at : {QPointF(20, 15), QPointF(20.5, 15.25)}) {
        auto form = ui::Form::create<ui::Form>();
        form->setClientSize(400, 300);
        form->scene().setFill(QColor(200, 0, 200));
        auto* r = new ui::Rectangle(&form->scene().root());
        r->setBounds(float(at.x()), float(at.y()), 340, 250);
        r->setFill(ui::Brush::solid(QColor(30, 140, 60)));
        r->setStroke(ui::Brush::solid(QColor(0, 0, 255, 160)));
        r->setStrokeThickness(4);
        std::vector<Cover*> covers;
        for (const QRect& part : parts) {
            covers.push_back(new Cover(&form->scene().root()));
            covers.back()->setBounds(float(part.x()), float(part.y()), float(part.width()), float(part.height()));
        }
        QWidget* window = form->nativeWidget()->window();
        // Three rounds of posted events and event processing let the queued repaints reach the
        // window.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        form->show();
        settle();
        // One cover after the other goes: the window repaints its part alone.
        for (Cover* c : covers) {
            c->setVisible(false);
            settle();
        }
        // This reads what the window system shows, not what the scene paints. Both images are
        // converted to RGB32 so the comparison sees the same format.
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = form->scene().grab().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        for (const QRect& part : parts)
            EXPECT_EQ(shown.copy(part), whole.copy(part)) << "part at " << part.x() << "," << part.y() << ", rectangle at " << at.x();
    }
}

TEST(Ellipse, FillsTheInscribedEllipse)
{
    ui::Ellipse e;
    e.setSize(30, 20);
    e.setFill(ui::Brush::solid(Qt::green));
    e.setStroke(ui::Brush::none());
    const QImage shot = e.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(Qt::green));
    // The point (1, 1) lies outside the ellipse inscribed in 30 x 20, while (1, 10) lies inside it
    // near the left tip.
    EXPECT_EQ(shot.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(1, 10).green(), 255);
}

TEST(Brush, ColoursFromTextCarryAlphaFirst)
{
    // The text is read as alpha, red, green, blue, two hex digits each.
    const QColor c = ui::Brush::colorFromText("#80102030");
    EXPECT_EQ(c.alpha(), 0x80);
    EXPECT_EQ(c.red(), 0x10);
    EXPECT_EQ(c.green(), 0x20);
    EXPECT_EQ(c.blue(), 0x30);
    // A solid brush with zero alpha counts as not visible, just as the empty brush does.
    EXPECT_FALSE(ui::Brush::solid(ui::Brush::colorFromText("#00FFFFFF")).visible());
    EXPECT_FALSE(ui::Brush::none().visible());
}

} // namespace

namespace {

TEST(Circle, StaysRoundInAWideObject)
{
    ui::Circle c;
    // The circle's diameter is the smaller side, 20, centred in the 60 width, so it covers x
    // 20..40 only.
    c.setSize(60, 20);
    c.setFill(ui::Brush::solid(Qt::green));
    c.setStroke(ui::Brush::none());
    const QImage shot = c.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(30, 10), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(10, 10).alpha(), 0); // an ellipse would fill this
    EXPECT_EQ(shot.pixelColor(50, 10).alpha(), 0);
}

} // namespace
