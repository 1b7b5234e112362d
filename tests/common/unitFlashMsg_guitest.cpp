/*
 * Shows the flash message box on a real screen and checks it by pixels. The checks cover its 566
 * by 61 size, its centring on the primary screen, the fill colour inside a border colour, and
 * bright text in the middle. It then runs the hide timer's handler and waits for the window to go.
 * A screenshot is saved into the folder named by VORNVIEW_BINARY_DIR so a failure can be
 * inspected.
 */
#include "common/unitFlashMsg.h"
#include "support/Pump.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Lets the window system map and paint: runs the loop until the condition holds (bounded).
bool settle(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // Polls until the condition holds or the event budget runs out, then pumps ten more short
    // rounds regardless, and reports the condition once more at the end.
    while (!done() && clock.elapsed() < kEventBudgetMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A few more rounds so the first paint reaches the screen.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool near(QColor a, QColor b, int tolerance = 6)
{
    // Compares red, green and blue separately within the tolerance and ignores alpha, allowing a
    // few levels of difference per channel.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(TFlashMsgBoxOnScreen, ToastShowsAtItsSizeInItsColours)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    box->ShowMsg(QStringLiteral("Saved: 2026-12-14 10-20-00.JPG"), 1.5f);
    QWindow* window = box->nativeWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(settle([&] { return window->isExposed(); }));

    const QRect frame = window->geometry();
    EXPECT_EQ(frame.size(), QSize(566, 61));
    QScreen* screen = QGuiApplication::primaryScreen();
    // Centred on the screen.
    EXPECT_NEAR(frame.center().x(), screen->geometry().center().x(), 1);
    EXPECT_NEAR(frame.center().y(), screen->geometry().center().y(), 1);

    // Grabs the screen area under the window rather than rendering the widget, so what is checked
    // is what reached the screen.
    const QImage shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    ASSERT_EQ(shot.size(), QSize(566, 61));
    const QString out = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + "/flashmsg_shot.png";
    shot.save(out);

    const QColor fill(0xAD, 0xAA, 0xAA), stroke(0x2A, 0x5D, 0x69);
    // Points 30 pixels in from the sides fall inside the fill, while points 6 from an edge must
    // show the border colour.
    EXPECT_TRUE(near(shot.pixelColor(30, 30), fill)) << shot.pixelColor(30, 30).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(536, 30), fill));
    EXPECT_TRUE(near(shot.pixelColor(6, 30), stroke)) << shot.pixelColor(6, 30).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(283, 6), stroke));
    EXPECT_TRUE(near(shot.pixelColor(559, 30), stroke));
    // Counts bright pixels in the middle band where the centred text lies; more than 30 means text
    // was drawn, without depending on the font.
    int white = 0;
    for (int x = 150; x < 416; ++x)
        for (int y = 20; y < 41; ++y)
            white += shot.pixelColor(x, y).lightness() > 225; // well above the grey fill
    EXPECT_GT(white, 30) << "the white text is on the toast";

    // Calls the timer's handler directly instead of waiting the 1.5 s.
    box->aniHide.OnTimer(); // the timer's event hides it
    EXPECT_TRUE(settle([&] { return !window->isVisible(); }));
}

} // namespace
