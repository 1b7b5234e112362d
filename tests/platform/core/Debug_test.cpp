/*
 * Checks that debug texts reach the installed sink only while output is switched on; the case
 * switches output back on and clears the sink before it ends.
 */
#include "platform/core/Debug.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(Debug, TextsGoToTheSinkOnlyWhileSwitchedOn)
{
    QStringList got;
    core::setDebugSink([&](const QString& s) { got << s; });
    core::setDebugOutputEnabled(true);
    core::OutputDebugString(QStringLiteral("ACamDLl load success"));
    core::setDebugOutputEnabled(false);
    EXPECT_FALSE(core::debugOutputEnabled());
    core::OutputDebugString(QStringLiteral("hidden"));
    core::setDebugOutputEnabled(true);
    core::setDebugSink({});
    EXPECT_EQ(got, QStringList{ QStringLiteral("ACamDLl load success") });
}
