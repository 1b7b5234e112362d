// The work tools that read the X screen: the monitors' size and a picture of the desktop.
#include "common/unitTools.h"

#include "platform/ui/WindowHooks.h"
#include "support/Pump.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

TEST(unitToolsOnScreen, TheMonitorSizeIsTheScreens)
{
    TWorkTool tool;
    const QSize max = tool.GetMaxMonitorSize();
    EXPECT_GT(max.width(), 0);
    EXPECT_GT(max.height(), 0);
    // One X screen here: the largest monitor is that screen.
    EXPECT_EQ(max, ui::screenSize());
}

TEST(unitToolsOnScreen, TheDesktopScreenShotShowsAWindowWhereItIs)
{
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setAutoFillBackground(true);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0x20, 0x60));
    window.setPalette(p);
    window.setGeometry(100, 120, 200, 150);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));

    TWorkTool tool;
    const QPoint inside = window.geometry().center();
    // The first paint reaches the screen a little after the window is exposed.
    const bool shown = pumpUntil([&] {
        const gfx::Bitmap& shot = tool.DesktopScreenShot();
        return !shot.isEmpty() && shot.pixel(inside.x(), inside.y()) == 0xFFC02060u;
    }, 20000);
    EXPECT_TRUE(shown);
    const gfx::Bitmap& shot = tool.DesktopScreenShot();
    EXPECT_EQ(QSize(shot.width(), shot.height()), ui::screenSize());
}
