#pragma once
// Checks that run in a child process and report by its exit status: for processes that must run
// at once, and for permissions, which bind only a user other than root.

#include "tests/support/Eventually.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

inline pid_t StartChild(const std::function<bool()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        bool passed = false;
        try {
            passed = check();
        } catch (...) {
        }
        _exit(passed ? 0 : 1);
    }
    return child;
}

// Waits at most the time limit for the child to end; one still running then is killed. Gives the
// status, or -1 when there was no child to wait for.
inline int WaitForChild(pid_t child, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    if (child <= 0)
        return -1;
    int status = 0;
    pid_t ended = 0;
    const auto gone = [&] {
        ended = waitpid(child, &status, WNOHANG);
        return ended == child || (ended < 0 && errno != EINTR);
    };
    if (!Eventually(gone, limit, "the child process to end")) {
        kill(child, SIGKILL);
        return waitpid(child, &status, 0) == child ? status : -1;
    }
    return ended == child ? status : -1;
}

inline bool ChildPassed(pid_t child)
{
    const int status = WaitForChild(child);
    if (status != -1 && WIFSIGNALED(status))
        std::fprintf(stderr, "the child process died by signal %d\n", WTERMSIG(status));
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool PassesInChild(const std::function<bool()>& check) { return ChildPassed(StartChild(check)); }

// As root the child first drops to the unprivileged user nobody.
inline bool PassesAsUnprivilegedUser(const std::function<bool()>& check)
{
    return PassesInChild([&] {
        const bool dropped = geteuid() != 0 || (setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                                                setresuid(65534, 65534, 65534) == 0);
        return dropped && check();
    });
}
