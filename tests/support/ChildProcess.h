#pragma once
// Checks that run in a child process and report by its exit status: for processes that must run
// at once, and for permissions, which bind only a user other than root.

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

inline bool ChildPassed(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
