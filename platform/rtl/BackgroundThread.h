#pragma once
// A thread for work done beside the thread that starts it, such as loading what the first window
// will need while that window is built. It never keeps the processor of the thread that started
// it: on a busy machine a new thread is often started on its parent's processor, ahead of the
// parent, which then waits until the work is done, so that nothing was done beside it.

#include <functional>
#include <semaphore>
#include <thread>

class BackgroundThread {
public:
    // Starts the work; throws std::system_error when no thread can be started.
    explicit BackgroundThread(std::function<void()> work);
    // Waits for the work to end.
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    // Waits for the work to end; at once once it has been waited for.
    void Join();

private:
    void Run();

    std::function<void()> work_;
    std::binary_semaphore released_{0};
    std::thread thread_;
};
