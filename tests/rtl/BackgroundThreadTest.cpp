#include "platform/rtl/BackgroundThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// The work runs on a thread of its own, as a batch thread of a lower priority, and has ended when
// the thread is waited for, by Join or at the thread's end; waiting again returns at once.
TEST(BackgroundThreadTest, RunsTheWorkBesideTheCallerAsABatchThreadAndWaitsForItsEnd)
{
    std::atomic<bool> release = false;
    std::thread::id ranOn;
    int policy = -1;
    int niceness = 0;
    bool ended = false;
    {
        BackgroundThread thread([&] {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ranOn = std::this_thread::get_id();
            policy = sched_getscheduler(0);
            niceness = getpriority(PRIO_PROCESS, gettid());
            ended = true;
        });
        // The caller goes on while the work waits for it.
        release = true;
        thread.Join();
        EXPECT_TRUE(ended);
        thread.Join();
    }
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(policy, SCHED_BATCH);
    EXPECT_GT(niceness, getpriority(PRIO_PROCESS, gettid()));

    bool endedAtTheEnd = false;
    {
        BackgroundThread thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            endedAtTheEnd = true;
        });
    }
    EXPECT_TRUE(endedAtTheEnd);
}

} // namespace
