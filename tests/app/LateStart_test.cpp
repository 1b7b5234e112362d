// The start's late part: after the first frame, within its bound, and before anything the user
// does can reach what it makes.
#include "app/LateStart.h"
#include "support/Pump.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window that notes whether the late part had run when an event reached it.
class Witness : public QWidget {
public:
    explicit Witness(const int& ARuns)
        : runs(ARuns)
    {
    }
    const int& runs;
    int runsAtEvent = -1;

protected:
    void keyPressEvent(QKeyEvent*) override { runsAtEvent = runs; }
    void mousePressEvent(QMouseEvent*) override { runsAtEvent = runs; }
    void closeEvent(QCloseEvent*) override { runsAtEvent = runs; }
};

}

TEST(LateStart, WithNoFrameToComeItRunsOnceAsTheLoopsFirstWork)
{
    int runs = 0;
    TLateStart late([&runs] { ++runs; });
    late.Arm(false);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(pumpUntil([&] { return runs > 0; }));
    late.FirstFrameShown();
    late.Ensure();
    pumpFor(20);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(late.Done());
}

TEST(LateStart, TheFirstFrameOrTheBoundRunsItOnce)
{
    {
        int runs = 0;
        TLateStart late([&runs] { ++runs; });
        late.Arm(true);
        late.FirstFrameShown();
        EXPECT_EQ(runs, 1);
        // The bound that was running does not run it again.
        pumpFor(TLateStart::BoundMs + 100);
        EXPECT_EQ(runs, 1);
    }
    {
        // A camera that never delivers still gets the rest of the program.
        int runs = 0;
        TLateStart late([&runs] { ++runs; });
        late.Arm(true);
        ASSERT_TRUE(pumpUntil([&] { return runs > 0; }));
        late.FirstFrameShown();
        EXPECT_EQ(runs, 1);
    }
}

TEST(LateStart, AnyPressOrCloseRequestFindsItDoneBeforeTheWindowSeesIt)
{
    using Send = std::function<void(QWidget&)>;
    const Send ways[] = {
        [](QWidget& w) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
            QCoreApplication::sendEvent(&w, &key);
        },
        [](QWidget& w) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &press);
        },
        [](QWidget& w) { w.close(); },
    };
    int way = 0;
    for (const Send& send : ways) {
        SCOPED_TRACE(way++);
        int runs = 0;
        TLateStart late([&runs] { ++runs; });
        late.Arm(true);
        Witness window(runs);
        send(window);
        EXPECT_EQ(window.runsAtEvent, 1);
        EXPECT_EQ(runs, 1);
        // Only the first reaches it.
        send(window);
        EXPECT_EQ(runs, 1);
    }
}

TEST(LateStart, CancelledItNeverRuns)
{
    int runs = 0;
    TLateStart late([&runs] { ++runs; });
    late.Arm(true);
    late.Cancel();
    Witness window(runs);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &key);
    late.FirstFrameShown();
    late.Ensure();
    pumpFor(TLateStart::BoundMs + 100);
    EXPECT_EQ(runs, 0);
}
