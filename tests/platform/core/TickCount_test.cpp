#include "platform/core/TickCount.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(TickCount, CountsMillisecondsAndWrapsAsUnsigned)
{
    const uint32_t a = core::GetTickCount();
    QThread::msleep(50);
    const uint32_t b = core::GetTickCount();
    // Unsigned difference stays right across the wrap at 2^32.
    const uint32_t elapsed = b - a;
    EXPECT_GE(elapsed, 45u);
    EXPECT_LT(elapsed, 5000u);
}
