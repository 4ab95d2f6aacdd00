/*
 * Checks the timer's order against posted messages and that disabling stops it. One test calls
 * Tick by hand, the other lets real ticks arrive.
 */
#include "platform/vcl/Timer.h"
#include "tests/support/Eventually.h"

#include "tests/support/TestApplication.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TimerTest, WaitingPostedMessageGoesBeforeTheTick)
{
    TestApplication application;
    TTimer timer(&*application);
    // With the timer off, the tick in the list can come just from the direct call below.
    timer.setEnabled(false);
    std::vector<std::string> order;
    timer.OnTimer = [&](TObject*) { order.push_back("tick"); };
    application->PostMessage([&] { order.push_back("message"); });
    timer.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"message", "tick"}));
}

TEST(TimerTest, RunningTimerTicksAndStopsWhenDisabled)
{
    TestApplication application;
    TTimer timer(&*application);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.setInterval(1);
    ASSERT_TRUE(Eventually([&] { return ticks > 0; }, std::chrono::seconds(10), "a tick"));

    timer.setEnabled(false);
    const int stoppedAt = ticks;
    // Handles events for 50 intervals, so a timer still running would show.
    QTest::qWait(50);
    EXPECT_EQ(ticks, stoppedAt);
}

} // namespace
