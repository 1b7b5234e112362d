// A kept paint looks like a fresh one through every change that reaches the screen: a new caption,
// a move by part of a pixel, a new scale, a parent disabled, a press and a released capture, a
// picture drawn into. Two scenes take the same steps, one keeping its paints and one painting afresh.
#include "platform/ui/HudButton.h"
#include "platform/ui/HudPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/SceneHarness.h"
#include "tests/support/PixelDifference.h"

#include <QGraphicsView>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Board {
    explicit Board(bool AKeep)
    {
        h.scene->setFill(QColor(30, 90, 160));
        holder = new ui::Object(&h.root());
        holder->setBounds(4, 4, 230, 150);
        panel = new ui::HudPanel(holder);
        panel->setBounds(5, 5, 200, 120);
        label = new ui::Text(holder);
        label->setBounds(12, 10, 40, 16);
        label->setWordWrap(false);
        label->setHorzTextAlign(ui::TextAlign::Leading);
        label->setFill(ui::Brush::solid(Qt::white));
        label->setText(QStringLiteral("A caption longer than its box"));
        button = new ui::HudButton(holder);
        button->setBounds(20, 60, 80, 22);
        button->setText(QStringLiteral("Hide"));
        picture = new ui::Image(holder);
        picture->setBounds(120, 40, 60, 45);
        picture->setWrapMode(ui::WrapMode::Stretch);
        QImage art(16, 12, QImage::Format_ARGB32_Premultiplied);
        art.fill(QColor(200, 60, 40));
        picture->bitmap().setImage(art);
        for (ui::Object* o : { static_cast<ui::Object*>(panel), static_cast<ui::Object*>(label), static_cast<ui::Object*>(button),
                 static_cast<ui::Object*>(picture) })
            o->setPaintCached(AKeep);
    }
    SceneHarness h { 240, 160 };
    ui::Object* holder;
    ui::HudPanel* panel;
    ui::Text* label;
    ui::HudButton* button;
    ui::Image* picture;
};

// An object that counts its paints.
class Counted : public ui::Object {
public:
    using ui::Object::Object;
    int Paints = 0;

protected:
    void paint(QPainter& painter) override
    {
        ++Paints;
        painter.fillRect(localRect(), QColor(10, 200, 30));
    }
};

}

TEST(PaintKept, LooksAsAFreshPaintThroughEveryChange)
{
    Board kept(true), fresh(false);
    struct Step {
        const char* name;
        std::function<void(Board&)> change;
    };
    const Step steps[] = {
        { "first paint", [](Board&) {} },
        { "painted again unchanged", [](Board&) {} },
        { "new caption", [](Board& b) { b.label->setText(QStringLiteral("Another caption, longer still")); } },
        { "parent moved by part of a pixel", [](Board& b) { b.holder->setPosition(6.4f, 3.7f); } },
        { "parent scaled", [](Board& b) { b.holder->setScale(0.85f); } },
        { "parent disabled", [](Board& b) { b.holder->setEnabled(false); } },
        { "parent enabled", [](Board& b) { b.holder->setEnabled(true); } },
        { "button pressed", [](Board& b) { b.h.press(b.button->localToAbsolute(QPointF(40, 11))); } },
        { "capture released", [](Board& b) { b.h.scene->releaseCapture(); } },
        { "picture drawn into", [](Board& b) {
             gfx::Bitmap& art = b.picture->bitmap();
             for (int y = 0; y < art.height(); ++y)
                 for (int x = 0; x < art.width() / 2; ++x)
                     art.scanLine(y)[x] = 0xFFFAFA00;
         } },
        { "button caption", [](Board& b) { b.button->setText(QStringLiteral("Show the navigation")); } },
        { "label resized", [](Board& b) { b.label->setSize(90, 30); } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(kept);
        s.change(fresh);
        EXPECT_LE(largestDifference(kept.h.scene->grab(), fresh.h.scene->grab()), 3);
    }
}

TEST(PaintKept, AKeptPaintIsCopiedUntilTheObjectAsksForARepaint)
{
    SceneHarness h(120, 90);
    auto* counted = new Counted(&h.root());
    counted->setBounds(10.5f, 10.25f, 40, 30);
    counted->setPaintCached(true);
    h.scene->grab();
    h.scene->grab();
    EXPECT_EQ(counted->Paints, 1);
    counted->setPosition(QPointF(30.5, 20.25)); // whole pixels: the same pixels, elsewhere
    h.scene->grab();
    EXPECT_EQ(counted->Paints, 1);
    counted->setPosition(QPointF(30.75, 20.25));
    h.scene->grab();
    EXPECT_EQ(counted->Paints, 2);
    counted->repaint();
    h.scene->grab();
    EXPECT_EQ(counted->Paints, 3);
    counted->setPaintCached(false);
    h.scene->grab();
    h.scene->grab();
    EXPECT_EQ(counted->Paints, 5);
}

TEST(PaintKept, ItLandsInPlaceOnAScreenOfAnyPixelRatio)
{
    for (const qreal ratio : { 1.0, 1.25, 1.5, 2.0 }) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << ratio);
        Board kept(true), fresh(false);
        kept.holder->setScale(0.85f);
        fresh.holder->setScale(0.85f);
        auto shot = [ratio](Board& b) {
            QImage out((QSizeF(240, 160) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            out.setDevicePixelRatio(ratio);
            out.fill(Qt::black);
            QPainter p(&out);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
            auto* view = qobject_cast<QGraphicsView*>(b.h.scene->nativeWidget()->parentWidget());
            view->scene()->render(&p, QRectF(0, 0, 240, 160), QRectF(0, 0, 240, 160));
            return out;
        };
        // Over black, laying the kept picture over the ground rounds up to four levels differently.
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_LE(largestDifference(shot(kept), shot(fresh)), 4);
    }
}
