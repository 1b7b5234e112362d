/*
 * Checks that the test program runs a Qt GUI application on the offscreen platform and can fill
 * and read an image.
 */
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

TEST(Smoke, ApplicationObjectRunsHeadless)
{
    ASSERT_NE(QGuiApplication::instance(), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(0xFF102030);
    EXPECT_EQ(img.pixel(3, 3), 0xFF102030u);
}
