/*
 * Checks CheckBox and RadioButton through a scene. A click or a space toggles a check box, and
 * OnChange and OnClick come only from real changes. Radio buttons keep one chosen per group:
 * either buttons sharing a group name across parents, or nameless buttons sharing a parent.
 * CheckFixture's radio() places a button and logs each OnChange with its new state. This lets the
 * test check which button reported first.
 */
#include "platform/ui/CheckBox.h"
#include "platform/ui/RadioButton.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

struct CheckFixture : ::testing::Test, SceneHarness {
    ui::RadioButton* radio(ui::Object* parent, const QString& group, float y)
    {
        auto* r = new ui::RadioButton(parent);
        r->setGroupName(group);
        r->setBounds(0, y, 100, 19);
        // Logging the button and its state after the change shows the off-then-on order.
        r->OnChange = [this, r](ui::Object*) { log.push_back({ r, r->isChecked() }); };
        return r;
    }
    std::vector<std::pair<ui::Object*, bool>> log;
};

TEST_F(CheckFixture, CheckBoxTogglesByClickAndSpace)
{
    auto* box = new ui::CheckBox(&root());
    box->setBounds(10, 10, 120, 19);
    int changes = 0, clicks = 0;
    box->OnChange = [&](ui::Object*) { ++changes; };
    box->OnClick = [&](ui::Object*) { ++clicks; };
    click({ 15, 15 });
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isFocused());
    scene->keyEvent(true, Qt::Key_Space, QChar(' '), 0);
    EXPECT_FALSE(box->isChecked());
    // The space counted as a click too, so both counts stay at two.
    box->setIsChecked(false); // no change, no event
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(CheckFixture, RadioGroupsKeepOneChosen)
{
    // Two named groups that reach across parents, and nameless buttons grouped by parent.
    auto* pageA = new ui::Object(&root());
    auto* pageB = new ui::Object(&root());
    pageB->setPosition(200, 0);
    auto* korean = radio(pageA, "ocr", 0);
    auto* english = radio(pageB, "ocr", 0);
    auto* big = radio(pageA, "size", 20);
    auto* small = radio(pageA, "size", 40);
    auto* loneA = radio(pageA, "", 60);
    auto* loneB = radio(pageA, "", 80);
    auto* otherParent = radio(pageB, "", 20);

    struct Step {
        ui::RadioButton* chosen;
        std::vector<ui::RadioButton*> on;
    };
    // korean and english share "ocr" from different pages, so choosing one clears the other.
    // Nameless loneA and loneB share pageA, while nameless otherParent on pageB stands apart. The
    // "size" buttons on pageA are not in the nameless group.
    const Step steps[] = {
        { korean, { korean } },
        { english, { english } },
        { big, { english, big } },
        { small, { english, small } },
        { loneA, { english, small, loneA } },
        { otherParent, { english, small, loneA, otherParent } },
        { loneB, { english, small, loneB, otherParent } },
        { loneB, { english, small, loneB, otherParent } }, // choosing it again changes nothing
    };
    const std::vector<ui::RadioButton*> all { korean, english, big, small, loneA, loneB, otherParent };
    for (const Step& s : steps) {
        s.chosen->setIsChecked(true);
        for (ui::RadioButton* r : all)
            EXPECT_EQ(r->isChecked(), std::find(s.on.begin(), s.on.end(), r) != s.on.end());
    }
    // A click and a space choose, and never turn a chosen button off.
    click(korean->localToAbsolute({ 5, 5 }));
    EXPECT_TRUE(korean->isChecked());
    EXPECT_FALSE(english->isChecked());
    // A second click on a chosen radio leaves it on.
    click(korean->localToAbsolute({ 5, 5 }));
    EXPECT_TRUE(korean->isChecked());
    english->setFocus();
    scene->keyEvent(true, Qt::Key_Space, QChar(' '), 0);
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(korean->isChecked());
    // The one that went off reported it before the one that came on.
    ASSERT_GE(log.size(), 2u);
    // The last two entries: korean going off, then english coming on.
    EXPECT_EQ(log[log.size() - 2], std::make_pair(static_cast<ui::Object*>(korean), false));
    EXPECT_EQ(log.back(), std::make_pair(static_cast<ui::Object*>(english), true));
}

} // namespace
