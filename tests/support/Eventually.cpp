/*
 * Polls a condition about every 5 ms until it holds or time runs out, handling Qt events between
 * tries.
 */
#include "tests/support/Eventually.h"

#include <QCoreApplication>

#include <thread>

testing::AssertionResult Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                                    const std::string& awaited)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return testing::AssertionSuccess();
        // The clock is read after the condition, so even a limit of 0 gives it one try.
        if (std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure() << "waited " << timeout.count() << " ms for " << awaited;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
