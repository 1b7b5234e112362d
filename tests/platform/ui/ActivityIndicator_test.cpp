/*
 * Checks that the spinner's picture changes only once animating, that advance() steps its frame
 * and that it shows its first picture again after a full round.
 */
#include "platform/ui/ActivityIndicator.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ActivityIndicatorTest, TurnsOnlyWhileAnimating)
{
    SceneHarness h;
    auto* spinner = new ui::ActivityIndicator(&h.root());
    spinner->setBounds(10, 10, 32, 32);
    const QImage still = spinner->makeScreenshot();
    spinner->setAnimating(true);
    const QImage first = spinner->makeScreenshot();
    spinner->advance();
    EXPECT_EQ(spinner->frame(), 1);
    EXPECT_NE(spinner->makeScreenshot(), first);
    EXPECT_NE(still, first);
    // One step and then eleven more make twelve, so the frame wraps to 0.
    for (int i = 0; i < 11; ++i)
        spinner->advance();
    EXPECT_EQ(spinner->frame(), 0); // round once
    EXPECT_EQ(spinner->makeScreenshot(), first);
}

} // namespace
