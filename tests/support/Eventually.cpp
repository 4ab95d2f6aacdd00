/*
 * Polls a condition until it holds or time runs out. The end of the test's waiting time is one
 * shared value: RestartTestWaitClock moves it, and WaitTime cuts each wait to what is left before
 * it.
 */
#include "tests/support/Eventually.h"

#include <QCoreApplication>

#include <algorithm>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& TestWaitEnd()
{
    // Set at first use, so a wait works even before the first restart.
    static Clock::time_point end = Clock::now() + TestWaitLimit;
    return end;
}

} // namespace

void RestartTestWaitClock() { TestWaitEnd() = Clock::now() + TestWaitLimit; }

std::chrono::milliseconds WaitTime(std::chrono::milliseconds wanted)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(TestWaitEnd() - Clock::now());
    // With 5 s left, a wanted 10 s becomes 5 s; past the end it becomes 0.
    return std::clamp(left, std::chrono::milliseconds(0), wanted);
}

testing::AssertionResult Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                                    const std::string& awaited)
{
    const auto start = Clock::now();
    const auto deadline = start + WaitTime(timeout);
    for (;;) {
        // Tested before the deadline, so the condition gets one try even with no time left.
        if (condition())
            return testing::AssertionSuccess();
        if (Clock::now() >= deadline) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            testing::AssertionResult failure = testing::AssertionFailure();
            failure << "waited " << waited.count() << " ms for " << awaited;
            if (waited < timeout)
                failure << ", when the test's " << TestWaitLimit.count() << " s for waiting had run out";
            return failure;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
