#include "platform/win32/Reaper.h"

#include "platform/win32/PidFd.h"

#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Pending {
    int pidfd;
    pid_t pid;
};

// One thread sleeps in poll on a descriptor per unreaped process and reaps each as it ends. It
// waits only for the processes handed to it, so children started elsewhere are left to their
// own code.
class Reaper {
public:
    static Reaper& Instance()
    {
        static Reaper* reaper = new Reaper; // runs until the program ends
        return *reaper;
    }

    void Add(pid_t pid)
    {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        const int pidfd = wake_[1] < 0 ? -1 : OpenPidFd(pid);
        if (pidfd < 0) {
            std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            pending_.push_back({pidfd, pid});
        }
        const char wake = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &wake, 1);
    }

private:
    // Without its wake-up pipe the reaper gives each process a thread that waits for it.
    Reaper()
    {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0)
            std::thread([this] { Run(); }).detach();
        else
            wake_[0] = wake_[1] = -1;
    }

    [[noreturn]] void Run()
    {
        for (;;) {
            std::vector<pollfd> watched{{wake_[0], POLLIN, 0}};
            {
                std::lock_guard lock(mutex_);
                for (const Pending& process : pending_)
                    watched.push_back({process.pidfd, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), -1) <= 0)
                continue;
            char drained[64];
            while (::read(wake_[0], drained, sizeof drained) > 0) {
            }
            for (size_t i = 1; i < watched.size(); ++i) {
                if (watched[i].revents)
                    ReapOne(watched[i].fd);
            }
        }
    }

    void ReapOne(int pidfd)
    {
        std::lock_guard lock(mutex_);
        for (auto process = pending_.begin(); process != pending_.end(); ++process) {
            if (process->pidfd == pidfd && ::waitpid(process->pid, nullptr, WNOHANG) != 0) {
                ::close(pidfd);
                pending_.erase(process);
                return;
            }
        }
    }

    int wake_[2];
    std::mutex mutex_;
    std::vector<Pending> pending_;
};

} // namespace

void ReapWhenEnded(pid_t pid) { Reaper::Instance().Add(pid); }
