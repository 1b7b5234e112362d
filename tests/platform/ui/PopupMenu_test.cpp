/*
 * Opens a six-item menu built by the fixture and drives it through the scene of the menu's own
 * form, with mouse clicks and arrow, Return and Escape keys. Each item's OnClick and the menu-wide
 * OnItemClick record the tag of the item clicked, so the tests can compare what both handlers saw.
 */
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scene.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The menu's parent is the harness's root, but its items take their events through menuScene(),
// the scene of the form the menu opens in.
struct MenuFixture : ::testing::Test, SceneHarness {
    MenuFixture()
    {
        QImage pic(16, 16, QImage::Format_ARGB32_Premultiplied);
        pic.fill(Qt::red);
        // The board's thickness menu: tags 1 to 6.
        for (int i = 1; i <= 6; ++i)
            menu->addItem(QStringLiteral("굵기 %1 thickness").arg(i), i, pic)->OnClick = [this](ui::Object* s) {
                clicked.push_back(s->tag());
            };
        menu->OnItemClick = [this](ui::Object* s) { menuClicks.push_back(s->tag()); };
    }
    ui::Scene& menuScene() { return menu->form().scene(); }
    // Base classes are built before members, so root() already has a scene when this initializer
    // runs.
    ui::PopupMenu* menu = new ui::PopupMenu(&root());
    std::vector<intptr_t> clicked, menuClicks;
};

TEST_F(MenuFixture, ClickingAnItemClosesTheMenuAndReportsItsTag)
{
    const auto items = menu->items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[2]->bitmap().width(), 16);
    struct Case {
        int index;
        intptr_t tag;
    };
    // A click closes the menu, so each case opens it again before clicking.
    for (Case c : { Case { 0, 1 }, Case { 3, 4 }, Case { 5, 6 } }) {
        menu->popupAt(QPoint(50, 50));
        ASSERT_TRUE(menu->isOpen());
        // A point inside the chosen item, in absolute coordinates, so both the press and the
        // release land on that item.
        const QPointF at = items[size_t(c.index)]->localToAbsolute({ 30, 10 });
        menuScene().mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, at);
        menuScene().mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, at);
        EXPECT_FALSE(menu->isOpen());
        EXPECT_EQ(clicked.back(), c.tag);
    }
    // The menu-wide handler fires for the same three clicks, in the same order.
    EXPECT_EQ(menuClicks, (std::vector<intptr_t> { 1, 4, 6 }));
    // Items lie one under the other, and the menu fits them.
    EXPECT_EQ(items[1]->position().y() - items[0]->position().y(), ui::PopupMenu::itemHeight);
    EXPECT_GE(menu->height(), 6 * ui::PopupMenu::itemHeight);
}

TEST_F(MenuFixture, ArrowKeysChooseAndEnterClicksDisabledItemsAreSkipped)
{
    // Index 1 is the item tagged 2; it is disabled before the menu opens.
    menu->items()[1]->setEnabled(false);
    menu->popupAt(QPoint(50, 50));
    auto key = [&](int k) { menuScene().keyEvent(true, k, QChar(), 0); };
    // With no item chosen yet, the first Down picks tag 1; the second skips tag 2 and lands on tag
    // 3.
    key(Qt::Key_Down);
    key(Qt::Key_Down); // past the disabled second item
    EXPECT_EQ(menu->hotItem()->tag(), 3);
    // From tag 3 the first Up skips the disabled tag 2 and reaches tag 1.
    key(Qt::Key_Up);
    key(Qt::Key_Up); // round to the last
    EXPECT_EQ(menu->hotItem()->tag(), 6);
    key(Qt::Key_Return);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(clicked, (std::vector<intptr_t> { 6 }));
    menu->popupAt(QPoint(50, 50));
    // Escape closes the menu without a click, so the list of clicks still holds only the 6.
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(clicked.size(), 1u);
}

} // namespace
