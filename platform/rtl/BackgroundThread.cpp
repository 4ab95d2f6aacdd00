#include "platform/rtl/BackgroundThread.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Low enough for a thread that wakes beside it to take the processor, high enough that the work
// still has a quarter of a processor shared with one ordinary thread on a busy machine.
constexpr int BackgroundNiceness = 5;

} // namespace

BackgroundThread::BackgroundThread(std::function<void()> work) : work_(std::move(work)), thread_([this] { Run(); })
{
    released_.release();
}

BackgroundThread::~BackgroundThread() { Join(); }

void BackgroundThread::Join()
{
    if (thread_.joinable())
        thread_.join();
}

// The new thread gives its processor back at once, until its parent has gone on; woken then, it
// waits for a processor that is free. As a batch thread it never preempts a running one when it
// wakes, later either, and at a lower priority it yields the processor it shares to any ordinary
// thread that wakes there, such as the window's thread back from the X server. Neither asks for a
// privilege.
void BackgroundThread::Run()
{
    const sched_param priority{};
    sched_setscheduler(0, SCHED_BATCH, &priority);
    setpriority(PRIO_PROCESS, gettid(), BackgroundNiceness);
    released_.acquire();
    work_();
}
