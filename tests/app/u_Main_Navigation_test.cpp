// Where the navigation thumbnail and its view-finder go for a view and the box the picture covers.
#include "app/u_Main.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const TexSize Panel { 134, 84 };
const TexRect View { 0, 0, 1000, 800 };

bool Finite(const TexRect& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.CX) && std::isfinite(r.CY);
}

void ExpectRect(const TexRect& actual, const TexRect& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 0.01f);
    EXPECT_NEAR(actual.Y, expected.Y, 0.01f);
    EXPECT_NEAR(actual.CX, expected.CX, 0.01f);
    EXPECT_NEAR(actual.CY, expected.CY, 0.01f);
}

}

TEST(u_Main_Navigation, TheViewFinderMarksTheVisiblePartOfTheThumbnail)
{
    struct Case {
        const char* name;
        TexSize bitmap;
        TexRect show;
        TexRect thumbnail;
        TexRect finder;
        bool hitTest;
    };
    const Case cases[] = {
        // The whole picture inside the view: the frame covers the panel and cannot be dragged.
        { "shown whole", { 64, 48 }, { 100, 100, 800, 600 }, { 11, 0, 112, 84 }, { 0, 0, 134, 84 }, false },
        // Twice the view each way, centred on it: the middle half of the thumbnail.
        { "twice the view", { 100, 80 }, { -500, -400, 2000, 1600 }, { 14.5f, 0, 105, 84 }, { 14.5f + 26.25f, 21, 52.5f, 42 }, true },
        // Wider than the view but not taller: all of the height, the visible part of the width.
        { "wider only", { 150, 60 }, { -250, 100, 1500, 600 }, { 0, 15.2f, 134, 53.6f }, { 250 * 134.0f / 1500, 15.2f, 1000 * 134.0f / 1500, 53.6f }, true },
        // A picture 1600 x 1200 centred at zoom 1 and turned by 90 degrees stands 1200 wide and
        // 1600 high, as its turned thumbnail does.
        { "turned 90", { 48, 64 }, { -100, -400, 1200, 1600 }, { 35.5f, 0, 63, 84 }, { 35.5f + 5.25f, 21, 52.5f, 42 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TMainForm::TNavigationPlace place = TMainForm::NavigationPlace(c.bitmap, Panel, View, c.show);
        ExpectRect(place.Thumbnail, c.thumbnail);
        ExpectRect(place.ViewFinder, c.finder);
        EXPECT_EQ(place.HitTest, c.hitTest);
        if (c.hitTest) {
            // Inside the thumbnail.
            EXPECT_GE(place.ViewFinder.X, place.Thumbnail.X - 0.01f);
            EXPECT_GE(place.ViewFinder.Y, place.Thumbnail.Y - 0.01f);
            EXPECT_LE(place.ViewFinder.X + place.ViewFinder.CX, place.Thumbnail.X + place.Thumbnail.CX + 0.01f);
            EXPECT_LE(place.ViewFinder.Y + place.ViewFinder.CY, place.Thumbnail.Y + place.Thumbnail.CY + 0.01f);
        }
    }
}

TEST(u_Main_Navigation, APictureOrThumbnailOfNoSizeGivesNoNumbersThatAreNot)
{
    const TexRect shows[] = { { -100, -100, 0, 1600 }, { -100, -100, 2000, 0 }, { 0, 0, 0, 0 } };
    for (const TexSize bitmap : { TexSize { 0, 0 }, TexSize { 64, 0 }, TexSize { 64, 48 } }) {
        for (const TexRect& show : shows) {
            const TMainForm::TNavigationPlace place = TMainForm::NavigationPlace(bitmap, Panel, View, show);
            EXPECT_TRUE(Finite(place.Thumbnail));
            EXPECT_TRUE(Finite(place.ViewFinder));
            EXPECT_FALSE(place.HitTest);
        }
    }
    // A thumbnail of no size with a zoomed picture still gives a frame inside the panel.
    const TMainForm::TNavigationPlace place = TMainForm::NavigationPlace({ 0, 0 }, Panel, View, { -500, -400, 2000, 1600 });
    EXPECT_TRUE(Finite(place.ViewFinder));
    ExpectRect(place.ViewFinder, { 33.5f, 21, 67, 42 });
}
