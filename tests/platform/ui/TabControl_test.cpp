/*
 * Tests a tab control with its tabs on the left: one page is shown at a time, a click on a tab
 * switches pages, and hidden tabs are skipped.
 */
#include "platform/ui/TabControl.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(TabControlTest, TabsShowOnePageAtATime)
{
    SceneHarness h(500, 300);
    auto* tabs = new ui::TabControl(&h.root());
    tabs->setBounds(0, 0, 500, 300);
    tabs->setTabPosition(ui::TabPosition::Left);
    ui::Object* camera = tabs->addTab(QStringLiteral("카메라"));
    ui::Object* program = tabs->addTab(QStringLiteral("프로그램"));
    ui::Object* ocr = tabs->addTab("OCR");
    EXPECT_TRUE(camera->visible());
    EXPECT_FALSE(program->visible());
    // Pages start just right of the tab strip, whose width is tabSize.
    EXPECT_EQ(camera->position().x(), tabs->tabSize());
    // A click at the third tab's centre shows the third page.
    h.click(tabs->tabRect(2).center());
    EXPECT_TRUE(ocr->visible());
    EXPECT_FALSE(camera->visible());
    tabs->setTabVisible(2, false); // an edition without the OCR tab
    // Hiding the shown tab moves the selection back to the first tab.
    EXPECT_EQ(tabs->tabIndex(), 0);
    h.scene->keyEvent(true, Qt::Key_Down, QChar(), 0);
    EXPECT_EQ(tabs->tabIndex(), 1);
    h.scene->keyEvent(true, Qt::Key_Down, QChar(), 0); // past the hidden tab, round to the first
    EXPECT_EQ(tabs->tabIndex(), 0);
}

} // namespace
