/*
 * Table-driven checks of three helpers: Round sends halves to the even neighbour, Trim strips
 * blanks and control characters from the ends only, and FormatDateTime expands a small set of date
 * and time codes. Each row names its input in the failure message.
 */
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

TEST(Runtime, RoundGoesHalfToEven)
{
    const struct {
        double in;
        int64_t out;
    } cases[] = {
        { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { 3.5, 4 }, { -0.5, 0 }, { -1.5, -2 }, { -2.5, -2 },
        { 2.4999, 2 }, { 2.5001, 3 }, { -2.6, -3 }, { 1e12 + 0.5, 1000000000000 }, { 0.0, 0 },
    };
    // For 2.5 the even neighbour is 2, but 2.5001 is past the half and goes to 3; 1e12 + 0.5
    // checks that the rule holds for large values.
    for (const auto& c : cases)
        EXPECT_EQ(core::Round(c.in), c.out) << c.in;
}

TEST(Runtime, TrimRemovesSpacesAndControlsFromBothEndsOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "  abc  ", "abc" }, { "\t\r\n a b \x01", "a b" }, { "", "" }, { "   ", "" }, { "x", "x" },
        { "\"quoted\" ", "\"quoted\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::Trim(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Non-breaking and ideographic spaces are characters, not blanks, to the trim the ini files use.
    EXPECT_EQ(core::Trim(QString::fromUtf8("\u3000a\u00A0")), QString::fromUtf8("\u3000a\u00A0"));
}

TEST(Runtime, FormatDateTimeSubset)
{
    const QDateTime evening(QDate(2015, 3, 1), QTime(21, 5, 7));
    const QDateTime morning(QDate(987, 12, 31), QTime(9, 0, 59));
    const struct {
        const char* fmt;
        QDateTime when;
        const char* out;
    } cases[] = {
        { "yyyy-mm-dd", evening, "2015-03-01" },
        { "hh-nn-ss", evening, "21-05-07" },
        { "hh시nn분ss초", evening, "21시05분07초" },
        { "hhnnss", morning, "090059" },
        { "yyyy-mm-dd", morning, "0987-12-31" },
        { "hh:mm", evening, "21:05" }, // minutes right after an hour
        { "mm hh mm", evening, "03 21 05" },
        { "Shot_", evening, "Shot_" },
        { "", evening, "" },
    };
    // mm means the month unless it follows an hour, where it means minutes: "mm hh mm" gives month
    // 03, hour 21, then minute 05.
    for (const auto& c : cases)
        EXPECT_EQ(core::FormatDateTime(QString::fromUtf8(c.fmt), c.when), QString::fromUtf8(c.out)) << c.fmt;
}
