// The benchmarks' view of the pointer and the screen from outside: a press made in the X server
// reaches the window at the window's point, and the pixels the window then draws there are
// reported for that point, and for no other.
#include "bench/support/XPointerProbe.h"
#include "support/Pump.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace {

// Paints a small box where it is pressed.
class TSpot : public QWidget {
public:
    QPoint Pressed {-1, -1};

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Pressed = e->position().toPoint();
        update(QRect(Pressed - QPoint(4, 4), QSize(9, 9)));
    }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), Pressed.x() < 0 ? Qt::white : Qt::blue);
    }
};

// A small window away from the screen's corner, watched by a probe of its own.
class XPointerProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        probe = benchx::TPointerProbe::Open(why);
        ASSERT_TRUE(probe) << why;
        spot.setGeometry(120, 90, 300, 200);
        spot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&spot));
        window = uint64_t(spot.winId());
        probe->Watch(window);
    }
    // Runs the probe's side on a thread of its own while this thread runs the window's loop,
    // until it is done and the window holds.
    template <typename F>
    auto aside(F AProbeSide, const std::function<bool()>& AWindowSide = [] { return true; })
    {
        auto done = std::async(std::launch::async, AProbeSide);
        EXPECT_TRUE(pumpUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready && AWindowSide(); }));
        return done.get();
    }
    TSpot spot;
    std::unique_ptr<benchx::TPointerProbe> probe;
    uint64_t window = 0;
};

} // namespace

TEST_F(XPointerProbe, PressMadeInTheServerReachesTheWindowsPointAndItsPixelsAreReportedThere)
{
    for (const QPoint at : {QPoint(40, 50), QPoint(250, 170), QPoint(7, 190)}) {
        spot.Pressed = {-1, -1};
        const bool drawn = aside(
            [&] {
                probe->MoveTo(window, at.x(), at.y());
                probe->Button(true);
                const bool seen = probe->WaitDrawnAt(window, at.x(), at.y(), benchx::Clock::now() + std::chrono::milliseconds(kEventBudgetMs)).has_value();
                probe->Button(false);
                return seen;
            },
            [&] { return spot.Pressed == at; });
        EXPECT_EQ(spot.Pressed, at);
        EXPECT_TRUE(drawn);
    }
}

TEST_F(XPointerProbe, PixelsDrawnElsewhereAreNotTakenForThePoint)
{
    const QPoint at(60, 60), elsewhere(200, 150);
    // Whatever the window drew before is read first: the press's box is then the only news.
    aside([&] { probe->WaitQuiet(std::chrono::milliseconds(300), benchx::Clock::now() + std::chrono::milliseconds(kEventBudgetMs)); });
    const bool drawnElsewhere = aside(
        [&] {
            probe->MoveTo(window, at.x(), at.y());
            probe->Button(true);
            const bool seen = probe->WaitDrawnAt(window, elsewhere.x(), elsewhere.y(), benchx::Clock::now() + std::chrono::milliseconds(500)).has_value();
            probe->Button(false);
            return seen;
        },
        [&] { return spot.Pressed == at; });
    EXPECT_EQ(spot.Pressed, at);
    EXPECT_FALSE(drawnElsewhere);
}
