#include "common/unitFlashMsg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TFlashMsgBox, LayoutIsTheToast)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    EXPECT_EQ(box->clientWidth(), 566);
    EXPECT_EQ(box->clientHeight(), 61);
    EXPECT_EQ(box->caption(), "FlashMsgBox");
    EXPECT_EQ(box->borderStyle(), ui::BorderStyle::None);
    EXPECT_TRUE(box->stayOnTop());
    EXPECT_TRUE(box->transparent());
    EXPECT_EQ(box->rectMsg->parentRect(), QRectF(5, 5, 556, 51));
    EXPECT_EQ(box->txtText->parentRect(), QRectF(0, 0, 556, 51));
    EXPECT_EQ(box->txtText->text(), "Text");
    EXPECT_FALSE(box->aniHide.enabled());
    EXPECT_FALSE(box->visible());
}

TEST(TFlashMsgBox, ShowMsgShowsWithoutFocusAndHidesOnTheTimer)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    box->ShowMsg("Saved", 1.5f);
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->txtText->text(), "Saved");
    EXPECT_TRUE(box->nativeWidget()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(box->aniHide.enabled());
    EXPECT_EQ(box->aniHide.interval(), 1500u);

    box->aniHide.OnTimer(); // the timer's event
    EXPECT_FALSE(box->visible());
    EXPECT_FALSE(box->aniHide.enabled());

    box->ShowMsg("Again", 0.75f); // the same window comes back for the next message
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->aniHide.interval(), 750u);
}

TEST(TFlashMsgBox, TimeIsRoundedToWholeMilliseconds)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    box->NoHideMsg("x");
    box->HideMsg(0.0025f); // 2.5 ms, halves to the even neighbour
    EXPECT_EQ(box->aniHide.interval(), 2u);
    box->HideMsg(-3.0f); // no wrap into a huge interval
    EXPECT_EQ(box->aniHide.interval(), 0u);
}

TEST(TFlashMsgBox, HideMsgOnAHiddenWindowDoesNothing)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    box->HideMsg(1.5f);
    EXPECT_FALSE(box->aniHide.enabled());
}

TEST(TFlashMsgBox, NoHideMsgStartsNoCountdown)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    box->NoHideMsg("Stays");
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->txtText->text(), "Stays");
    EXPECT_FALSE(box->aniHide.enabled());
}

// Runs the event loop until the condition holds or a guard timer (far beyond any deadline here) ends it.
bool runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    core::Timer poll;
    poll.setInterval(5);
    poll.OnTimer = [&] {
        if (done())
            loop.quit();
    };
    core::Timer guard;
    guard.setInterval(10000);
    guard.OnTimer = [&] { loop.quit(); };
    loop.exec();
    return done();
}

TEST(TFlashMsgBox, ASecondMessageGetsItsFullTime)
{
    // Timer events of one loop come in deadline order, so this needs no clock: the first message asks
    // to hide at 200 ms, the second comes at 100 ms with 200 ms of its own, a check runs at 250 ms.
    auto box = ui::Form::create<TFlashMsgBox>();
    box->ShowMsg("first", 0.2f);
    std::vector<std::string> events;
    box->OnHide = [&] { events.push_back("hidden"); };

    core::Timer second;
    second.setInterval(100);
    second.OnTimer = [&] {
        second.setEnabled(false);
        box->ShowMsg("second", 0.2f);
        events.push_back("second shown");
    };
    core::Timer check;
    check.setInterval(250);
    check.OnTimer = [&] {
        check.setEnabled(false);
        events.push_back(box->visible() ? "visible at check" : "hidden at check");
    };
    ASSERT_TRUE(runUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events, (std::vector<std::string> { "second shown", "visible at check", "hidden" }));
    EXPECT_EQ(box->txtText->text(), "second");
}

} // namespace

TEST(TFlashMsgBox, TheProgramsToastIsForgottenWhenItGoes)
{
    auto box = ui::Form::create<TFlashMsgBox>();
    auto other = ui::Form::create<TFlashMsgBox>();
    FlashMsgBox = box.get();
    other.reset();
    EXPECT_EQ(FlashMsgBox, box.get());
    box.reset();
    EXPECT_EQ(FlashMsgBox, nullptr);
}
