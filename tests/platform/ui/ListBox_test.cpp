#include "platform/ui/ListBox.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QImage>
#include <memory>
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

TEST(ListBoxViews, RowsShownByObjectsFollowTheScrollAndStayTheirOwners)
{
    SceneHarness h(400, 400);
    auto* list = new ui::ListBox(&h.root());
    list->setBounds(0, 0, 160, 2 * 2 + 100 * 2); // two rows show
    list->setItemHeight(100);
    std::vector<std::unique_ptr<ui::Object>> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(std::make_unique<ui::Object>());
        auto* mark = new ui::Object(rows.back().get()); // a part of the row that takes no hits
        mark->setBounds(0, 0, 20, 20);
        mark->setHitTest(false);
        rows.back()->setHitTest(false);
        list->addItemView(rows.back().get(), QStringLiteral("row %1").arg(i), i);
    }
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(rows[0]->parent(), list);
    EXPECT_EQ(rows[0]->parentRect(), QRectF(2, 2, 160 - 4 - 6, 100));
    EXPECT_EQ(rows[1]->parentRect(), QRectF(2, 102, 160 - 4 - 6, 100));
    EXPECT_TRUE(rows[2]->visible()) << "the row cut by the bottom edge still shows its top";
    EXPECT_FALSE(rows[4]->visible());

    h.click({ 50, 150 }); // on the second row's view
    EXPECT_EQ(list->itemIndex(), 1);
    list->setItemIndex(4);
    EXPECT_EQ(list->topIndex(), 3);
    EXPECT_FALSE(rows[0]->visible());
    EXPECT_TRUE(rows[4]->visible());
    EXPECT_EQ(rows[4]->parentRect().top(), 102.0);

    // A view freed by its owner leaves an empty row; clearing hands the others back.
    rows[3].reset();
    list->clear();
    for (const auto& row : rows) {
        if (row) {
            EXPECT_EQ(row->parent(), nullptr);
        }
    }
    // Nor does the list take its views with it when it goes first.
    list->addItemView(rows[0].get());
    delete list;
    EXPECT_EQ(rows[0]->parent(), nullptr);
}

} // namespace
