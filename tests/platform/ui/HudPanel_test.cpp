// A panel looks as the style draws it wherever it stands, however it is scaled, and after it has
// been moved, resized or rescaled.
#include "platform/ui/HudPanel.h"
#include "platform/ui/HudStyle.h"
#include "tests/platform/ui/SceneHarness.h"
#include "tests/support/PixelDifference.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The panel as the style gives it, drawn straight into a picture of the scene's size.
QImage expected(QSize size, float scale, QPointF at, QSizeF panel, QColor ground)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(ground);
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(ui::hud::panelOutline, 1));
    p.setBrush(ui::hud::panelFill);
    p.drawRoundedRect(QRectF(at, panel).adjusted(0.5, 0.5, -0.5, -0.5), ui::hud::panelRadius, ui::hud::panelRadius);
    return out;
}

}

TEST(HudPanel, LooksAsTheStyleDrawsItAtEveryScalePlaceAndSize)
{
    const QColor ground(200, 180, 40);
    SceneHarness h(240, 160);
    h.scene->setFill(ground);
    auto* holder = new ui::Object(&h.root());
    holder->setBounds(0, 0, 240, 160);
    auto* panel = new ui::HudPanel(holder);
    struct Step {
        float scale;
        QPointF at;
        QSizeF size;
    };
    // One panel through every step in turn, so each picture it keeps must be let go of when it no
    // longer fits.
    for (const Step& s : { Step { 1, { 10, 10 }, { 120, 80 } }, Step { 1, { 10.3f, 20.6f }, { 120, 80 } }, Step { 1, { 10.6f, 20.2f }, { 120, 80 } },
             Step { 0.85f, { 10.2f, 39.1f }, { 134, 84 } }, Step { 0.85f, { 10.2f, 39.1f }, { 90, 100 } },
             Step { 1.5f, { 4, 6 }, { 100, 60 } }, Step { 1, { 4, 6 }, { 100, 60 } } }) {
        SCOPED_TRACE(testing::Message() << "scale " << s.scale << " at " << s.at.x() << "," << s.at.y() << " size "
                                        << s.size.width() << "x" << s.size.height());
        holder->setScale(s.scale);
        panel->setBounds(float(s.at.x()), float(s.at.y()), float(s.size.width()), float(s.size.height()));
        // Drawn afresh, then from what it kept. Laying the kept picture over the ground rounds a
        // level or two differently from drawing the fill and the outline over it one by one.
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_LE(largestDifference(h.scene->grab(), expected({ 240, 160 }, s.scale, s.at, s.size, ground)), 3);
    }
}
