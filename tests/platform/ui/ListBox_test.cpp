#include "platform/ui/ListBox.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct ListFixture : ::testing::Test, SceneHarness {
    ListFixture()
    {
        list->setBounds(10, 10, 160, 2 * 2 + 22 * 4); // four rows show
        QImage pic(32, 32, QImage::Format_ARGB32_Premultiplied);
        pic.fill(Qt::green);
        for (int i = 0; i < 10; ++i)
            list->addItem(QStringLiteral("쪽 %1 page").arg(i + 1), i * 10, pic);
        list->OnChange = [this](ui::Object*) { changes.push_back(list->itemIndex()); };
        list->OnActivate = [this](ui::Object*) { activated.push_back(list->itemIndex()); };
    }
    void key(int k) { scene->keyEvent(true, k, QChar(), 0); }
    ui::ListBox* list = new ui::ListBox(&root());
    std::vector<int> changes, activated;
};

TEST_F(ListFixture, ClicksKeysAndScrolling)
{
    EXPECT_EQ(list->visibleRows(), 4);
    click({ 50, 12 + 22 + 5 }); // the second row
    EXPECT_EQ(list->itemIndex(), 1);
    key(Qt::Key_End);
    EXPECT_EQ(list->itemIndex(), 9);
    EXPECT_EQ(list->topIndex(), 6); // scrolled so that the chosen row shows
    key(Qt::Key_PageUp);
    EXPECT_EQ(list->itemIndex(), 5);
    key(Qt::Key_Home);
    EXPECT_EQ(list->topIndex(), 0);
    scene->wheelEvent(0, -120, QPointF(50, 50));
    EXPECT_EQ(list->topIndex(), 3);
    key(Qt::Key_Return);
    click({ 50, 12 + 5 }); // a double-click: its first press chooses the row under the pointer
    scene->mouseEvent(ui::MouseAction::DblClick, ui::MouseButton::Left, ui::ssLeft, QPointF(50, 12 + 5));
    scene->mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, QPointF(50, 12 + 5));
    EXPECT_EQ(list->item(list->itemIndex()).value, 30);
    EXPECT_EQ(activated, (std::vector<int> { 0, 3 }));
    EXPECT_EQ(changes, (std::vector<int> { 1, 9, 5, 0, 3 }));
    EXPECT_EQ(list->indexOfValue(70), 7);
}

} // namespace
