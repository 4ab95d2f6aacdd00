#include "platform/rtl/BackgroundThread.h"

#include <sched.h>

BackgroundThread::BackgroundThread(std::function<void()> work)
    : work_(std::move(work)), thread_([this] { Run(); })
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
// wakes, later either; that asks for no privilege.
void BackgroundThread::Run()
{
    const sched_param priority{};
    sched_setscheduler(0, SCHED_BATCH, &priority);
    released_.acquire();
    work_();
}
