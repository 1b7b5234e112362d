/*
 * Checks TMainForm::FallbackVideoFormat against a fake capture layer that offers one camera. Each
 * case gives that camera a list of formats, selects it on a TDSVideo engine and compares the
 * chosen format's text with the expected size. When the camera has no MJPG format, the chosen text
 * must be empty.
 */
#include "app/u_Main.h"
#include "video/FakeCaptureLayer.h"

#include <gtest/gtest.h>

// Without a configured format the toolbar opens the largest picture up to full HD.
TEST(FallbackVideoFormat, LargestUpToFullHdElseSmallest)
{
    // A YUY2 format of exactly full HD, so the last case shows that a full HD size alone does not
    // make a format eligible.
    const TDSMediaType yuy2 { "YUY2", "VideoInfo", 1920, 1080, 16 };
    struct Case {
        const char* name;
        std::vector<TDSMediaType> types;
        QString expected; // short text; empty: no format at all
    };
    const Case cases[] = {
        { "full HD among larger and smaller", { Mjpg(640, 480), Mjpg(3264, 2448), Mjpg(1920, 1080), Mjpg(1280, 720) }, "1920X1080" },
        { "a wide size taller than full HD is passed over", { Mjpg(1600, 1200), Mjpg(1280, 960), Mjpg(2048, 1536) }, "1280X960" },
        { "only sizes above full HD: the smallest", { Mjpg(3264, 2448), Mjpg(2592, 1944) }, "2592X1944" },
        { "one format", { Mjpg(320, 240) }, "320X240" },
        { "no MJPG format", { yuy2 }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCaptureLayer::State state;
        state.Video = { { "Doc Cam", c.types } };
        TDSVideo engine(std::make_unique<FakeCaptureLayer>(state));
        engine.SetCurrentVideoDevice("Doc Cam");
        const QString chosen = TMainForm::FallbackVideoFormat(engine);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(chosen.isEmpty());
            continue;
        }
        // The chosen text must name a format the engine really offers, not merely hold the
        // expected size.
        EXPECT_TRUE(engine.IsHasTheVideoFormat(chosen)) << chosen.toStdString();
        // The size is matched between a space and a comma, so 280X960 could not match inside
        // 1280X960.
        EXPECT_TRUE(chosen.contains(" " + c.expected + ",")) << chosen.toStdString();
    }
}
