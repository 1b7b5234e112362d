/*
 * Checks the text form of gfx::Color: it is written as '#' plus eight upper-case hex digits with
 * alpha first, and read back with the accepted prefixes, spaces and lengths. A rejected text
 * yields no value.
 */
#include "platform/gfx/ColorText.h"

#include <gtest/gtest.h>

TEST(ColorText, WritesAlphaFirstInUpperCase)
{
    EXPECT_EQ(gfx::colorToText(0xFF6A80D1), QStringLiteral("#FF6A80D1"));
    EXPECT_EQ(gfx::colorToText(0x0000000F), QStringLiteral("#0000000F"));
}

TEST(ColorText, Reads)
{
    struct Case {
        const char* text;
        std::optional<gfx::Color> value;
    };
    // '$' takes only eight digits, while '#' with six digits gets an opaque alpha of FF.
    const Case cases[] = {
        { "#FF6A80D1", 0xFF6A80D1 },
        { "#80e0e0e0", 0x80E0E0E0 },
        { "$FFFFFFFF", 0xFFFFFFFF },
        { " #00000000 ", 0x00000000 },
        { "#123456", 0xFF123456 },
        { "FF6A80D1", std::nullopt },
        { "#FF6A80D", std::nullopt },
        { "#FF6A80D1F", std::nullopt },
        { "#GG6A80D1", std::nullopt },
        { "$123456", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::colorFromText(QString::fromLatin1(c.text)), c.value) << c.text;
    // Writing and then reading must give back the same value, including the extremes 0 and
    // 0xFFFFFFFF.
    for (gfx::Color v : { 0u, 0xFFFFFFFFu, 0x12345678u })
        EXPECT_EQ(gfx::colorFromText(gfx::colorToText(v)), v);
}
