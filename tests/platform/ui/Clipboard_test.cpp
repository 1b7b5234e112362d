/*
 * Runs the shared clipboard round trip and checks ClipboardDouble.
 */
#include "ClipboardCheck.h"

TEST(Clipboard, PictureAndTextRoundTrip)
{
    expectClipboardRoundTrip();
}

// While clip lives, both puts land in it and are counted. Once it is gone, the handler is null and
// the earlier desktop text reads back.
TEST(Clipboard, DoubleKeepsTheDesktopClipboardOutOfTests)
{
    ui::Clipboard::setText(QStringLiteral("desktop"));
    {
        ui::ClipboardDouble clip;
        ui::Clipboard::setPicture(clipboardTestPicture());
        expectSamePicture(clip.picture(), clipboardTestPicture());
        ui::Clipboard::setText(QStringLiteral("copied"));
        EXPECT_EQ(clip.text(), QStringLiteral("copied"));
        EXPECT_TRUE(clip.picture().isNull());
        EXPECT_EQ(clip.puts, 2);
    }
    EXPECT_EQ(ui::Clipboard::handler(), nullptr);
    EXPECT_EQ(ui::Clipboard::text(), QStringLiteral("desktop"));
}
