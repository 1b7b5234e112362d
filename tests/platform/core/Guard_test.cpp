/*
 * Checks that core::guarded returns true when its callable ends normally and false after any
 * exception, each reported as an error box captioned with the application title.
 */
#include "platform/core/Application.h"
#include "platform/core/Guard.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

TEST(Guard, ReportsEveryKindOfExceptionAsAnErrorBoxAndReturns)
{
    ui::MessageBoxDouble boxes;
    core::Application::setTitle(QStringLiteral("VornView_AF v2.51"));

    EXPECT_TRUE(core::guarded([] {}));
    EXPECT_FALSE(core::guarded([] { throw std::runtime_error("Disk full"); }));
    EXPECT_FALSE(core::guarded([] { throw core::Error(QStringLiteral("폴더를 찾을 수 없습니다")); }));
    EXPECT_FALSE(core::guarded([] { throw core::Error(QStringLiteral("Already ends.")); }));
    // A thrown int has no message of its own, so its report is only required to have some text.
    EXPECT_FALSE(core::guarded([] { throw 42; }));

    ASSERT_EQ(boxes.shown.size(), 4);
    for (const auto& s : boxes.shown) {
        EXPECT_EQ(s.kind, ui::MessageKind::Error);
        EXPECT_EQ(s.caption, QStringLiteral("VornView_AF v2.51"));
    }
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Disk full."));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("폴더를 찾을 수 없습니다."));
    EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Already ends."));
    EXPECT_FALSE(boxes.shown[3].text.isEmpty());
    // The title is cleared so later cases do not carry this caption.
    core::Application::setTitle({});
}
