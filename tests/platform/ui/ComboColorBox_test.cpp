/*
 * Checks the colour pickers. ColorQuad with its ColorBox, and ComboColorBox, give each sample
 * colour back with its alpha unchanged. Clicks in the square and on the hue and alpha strips set
 * the colour. A combo without alpha forces colours opaque. The combo's popup opens by click and by
 * Alt+Down.
 */
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorQuad.h"
#include "platform/ui/ColorTrack.h"
#include "platform/ui/ComboColorBox.h"
#include "platform/ui/Popup.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

// Values are 0xAARRGGBB. Near-zero alphas (0x00, 0x01) and saturated and muddy colours catch any
// rounding on the way through the pickers.
const QColor samples[] = {
    QColor::fromRgba(0xFF0000FF), // the board's start colour
    QColor::fromRgba(0x80FF8000),
    QColor::fromRgba(0x00123456),
    QColor::fromRgba(0xEA044596),
    QColor::fromRgba(0xFF808080), // grey: no hue
    QColor::fromRgba(0x01FFFFFF),
};

struct ColorFixture : ::testing::Test, SceneHarness { };

TEST_F(ColorFixture, TheSquareAndTheComboGiveBackAColourWithAlphaExactly)
{
    auto* quad = new ui::ColorQuad(&root());
    auto* box = new ui::ColorBox(&root());
    quad->setColorBox(box);
    auto* combo = new ui::ComboColorBox(&root());
    for (const QColor& c : samples) {
        quad->setColor(c);
        EXPECT_EQ(quad->color().rgba(), c.rgba()) << std::hex << c.rgba();
        EXPECT_EQ(box->color().rgba(), c.rgba());
        combo->setColor(c);
        EXPECT_EQ(combo->color().rgba(), c.rgba()) << std::hex << c.rgba();
        EXPECT_EQ(combo->quad().color().rgba(), c.rgba());
    }
    combo->setColor(QColor::fromRgba(0x80FF8000));
    // colorText puts alpha first: 0x80FF8000 becomes "#80FF8000".
    EXPECT_EQ(combo->colorText(), "#80FF8000");
}

TEST_F(ColorFixture, PickingInTheSquareAndOnTheStripsChangesTheColour)
{
    auto* quad = new ui::ColorQuad(&root());
    quad->setBounds(0, 0, 100, 100);
    auto* hue = new ui::HueTrack(&root());
    hue->setBounds(0, 110, 14, 152); // upright: hue runs down
    auto* alpha = new ui::AlphaTrack(&root());
    alpha->setBounds(0, 270, 152, 14);
    hue->setColorQuad(quad);
    alpha->setColorQuad(quad);
    std::vector<QRgb> changes;
    quad->OnChange = [&](ui::Object*) { changes.push_back(quad->color().rgba()); };
    // At the right edge, saturation is full; at the top, brightness is full. With hue 0 that is
    // opaque red.
    click({ 99.9, 0 }); // full saturation and brightness of hue 0
    EXPECT_EQ(quad->color().rgba(), 0xFFFF0000u);
    // A third of the way down the 152-pixel strip is a third of the hue circle, 120 degrees, which
    // is green.
    click({ 5, 110 + 152.0 / 3 }); // a third down the strip: green
    EXPECT_EQ(quad->color().rgba(), 0xFF00FF00u);
    // x 76 is half of the 152-pixel strip, so alpha is half of 255, rounded to 128.
    click({ 76, 275 }); // half way along the alpha strip
    EXPECT_EQ(quad->color().alpha(), 128);
    EXPECT_EQ(quad->color().green(), 255);
    // Brightness 0 is black, whatever the hue and saturation, so only the alpha of 0x80 remains.
    click({ 0, 99.9 }); // bottom left: black, the alpha kept
    EXPECT_EQ(quad->color().rgba(), 0x80000000u);
    // One OnChange for each of the four clicks.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ColorFixture, TheComboWithoutAlphaKeepsColoursOpaque)
{
    auto* combo = new ui::ComboColorBox(&root());
    combo->setShowAlpha(false);
    int changes = 0;
    combo->OnChange = [&](ui::Object*) { ++changes; };
    // The alpha of 0x40 is replaced with 0xFF.
    combo->setColor(QColor::fromRgba(0x40123456));
    EXPECT_EQ(combo->color().rgba(), 0xFF123456u);
    EXPECT_FALSE(combo->alphaTrack().visible());
    // Saturation 0 with brightness 1 is white; this and setColor make two changes.
    combo->quad().setSaturationBrightness(0, 1); // the user picks white in the pop-up
    EXPECT_EQ(combo->color().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(changes, 2);
}

TEST_F(ColorFixture, TheComboOpensItsPopupByClickAndByKey)
{
    auto* combo = new ui::ComboColorBox(&root());
    combo->setBounds(10, 10, 130, 22);
    click({ 20, 20 });
    EXPECT_TRUE(combo->popup().isOpen());
    combo->popup().form().scene().keyEvent(true, Qt::Key_Escape, QChar(), 0);
    EXPECT_FALSE(combo->popup().isOpen());
    // Alt+Down goes to the main scene, where the combo keeps focus after the click.
    scene->keyEvent(true, Qt::Key_Down, QChar(), ui::ssAlt);
    EXPECT_TRUE(combo->popup().isOpen());
    combo->popup().closePopup();
}

} // namespace
