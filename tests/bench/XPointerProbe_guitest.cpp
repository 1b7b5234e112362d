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
#include <future>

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

} // namespace

TEST(XPointerProbe, PressMadeInTheServerReachesTheWindowsPointAndItsPixelsAreReportedThere)
{
    std::string why;
    const std::unique_ptr<benchx::TPointerProbe> probe = benchx::TPointerProbe::Open(why);
    ASSERT_TRUE(probe) << why;
    TSpot spot;
    spot.setGeometry(120, 90, 300, 200);
    spot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spot));
    const uint64_t window = uint64_t(spot.winId());
    probe->Watch(window);
    for (const QPoint at : {QPoint(40, 50), QPoint(250, 170), QPoint(7, 190)}) {
        spot.Pressed = {-1, -1};
        std::future<bool> drawn = std::async(std::launch::async, [&] {
            probe->MoveTo(window, at.x(), at.y());
            probe->Button(true);
            const bool seen = probe->WaitDrawnAt(window, at.x(), at.y(), benchx::Clock::now() + std::chrono::milliseconds(kEventBudgetMs)).has_value();
            probe->Button(false);
            return seen;
        });
        ASSERT_TRUE(pumpUntil([&] { return drawn.wait_for(std::chrono::seconds(0)) == std::future_status::ready && spot.Pressed == at; }))
            << "pressed at " << spot.Pressed.x() << "," << spot.Pressed.y();
        EXPECT_TRUE(drawn.get());
    }
}

TEST(XPointerProbe, PixelsDrawnElsewhereAreNotTakenForThePoint)
{
    std::string why;
    const std::unique_ptr<benchx::TPointerProbe> probe = benchx::TPointerProbe::Open(why);
    ASSERT_TRUE(probe) << why;
    TSpot spot;
    spot.setGeometry(120, 90, 300, 200);
    spot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spot));
    const uint64_t window = uint64_t(spot.winId());
    probe->Watch(window);
    const QPoint at(60, 60), elsewhere(200, 150);
    // Whatever the window drew before is read first: the press's box is then the only news.
    std::future<void> quiet = std::async(std::launch::async, [&] { probe->WaitQuiet(std::chrono::milliseconds(300), benchx::Clock::now() + std::chrono::milliseconds(kEventBudgetMs)); });
    ASSERT_TRUE(pumpUntil([&] { return quiet.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    std::future<bool> drawnElsewhere = std::async(std::launch::async, [&] {
        probe->MoveTo(window, at.x(), at.y());
        probe->Button(true);
        const bool seen = probe->WaitDrawnAt(window, elsewhere.x(), elsewhere.y(), benchx::Clock::now() + std::chrono::milliseconds(500)).has_value();
        probe->Button(false);
        return seen;
    });
    ASSERT_TRUE(pumpUntil([&] { return drawnElsewhere.wait_for(std::chrono::seconds(0)) == std::future_status::ready && spot.Pressed == at; }));
    EXPECT_FALSE(drawnElsewhere.get());
}
