/*
 * Keeps one posting function under a mutex; PostToMessageLoop calls a copy of it after the lock is
 * released.
 */
#include "platform/rtl/MessageLoop.h"

#include <mutex>

namespace {

std::mutex loopMutex;
TPostToLoop loop;

} // namespace

void SetMessageLoop(TPostToLoop post)
{
    std::lock_guard lock(loopMutex);
    loop = std::move(post);
}

TPostToLoop MessageLoop()
{
    std::lock_guard lock(loopMutex);
    return loop;
}

void PostToMessageLoop(std::function<void()> call) { MessageLoop()(std::move(call)); }
