#include "platform/win32/SpawnEndingWithParent.h"

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn cannot ask for the parent-death signal, and a fork would copy the page tables of
// this whole process for each start. So the child is cloned onto this process's memory, the way
// the C library's posix_spawn makes its child: the starting thread sleeps until the child's exec,
// and the child runs on a stack of its own meanwhile.

namespace {

// What the child reads, and the one field it writes, in memory it shares with the starting thread.
struct ChildStart {
    const char* program;
    char* const* argv;
    char* const* envp;
    bool newSession;
    pid_t parent;
    int execError; // stays 0 unless the exec failed
};

// Until its exec the child shares all our memory, and this process's other threads, which may
// hold any lock, run on beside it: it makes only system calls, and writes nothing of ours but
// start.execError. It has no thread storage of its own either, so its calls set the starting
// thread's errno (sigaction refuses SIGKILL, say); that thread sleeps until the exec and looks at
// errno only when no child was made, so nothing the child leaves there is taken for our error.
// AddressSanitizer keeps its records of every stack in our memory as well, and the child's stack
// is none it knows: checked, the child would mark its frames there and never clear them, and
// report the stack it cannot place. So the child is built without that checker.
__attribute__((no_sanitize("address"))) int RunChild(void* data)
{
    ChildStart& start = *static_cast<ChildStart*>(data);
    // Our handlers would run on our memory: each signal goes back to its default before any is let in.
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (start.newSession)
        ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that ended before the line above sends no signal: then nothing is run.
    if (::getppid() != start.parent)
        ::_exit(127);
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(start.program, start.argv, start.envp);
    start.execError = errno;
    ::_exit(127);
}

// The child's frames must not land on those of the thread that sleeps in the clone. Its calls
// need little: this is ample.
class ChildStack {
public:
    ChildStack() : base_(::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0))
    {
    }
    ~ChildStack()
    {
        if (base_ != MAP_FAILED)
            ::munmap(base_, Size);
    }
    ChildStack(const ChildStack&) = delete;
    ChildStack& operator=(const ChildStack&) = delete;

    bool Made() const { return base_ != MAP_FAILED; }
    // The stack grows down: the child starts at its top.
    void* Top() const { return static_cast<char*>(base_) + Size; }

private:
    static constexpr size_t Size = 64 * 1024;
    void* base_;
};

} // namespace

int SpawnEndingWithParent(pid_t& pid, const char* program, char* const* argv, char* const* envp, bool newSession)
{
    const ChildStack stack;
    if (!stack.Made())
        return errno;
    ChildStart start{program, argv, envp, newSession, ::getpid(), 0};
    // The child starts with this thread's mask: so no handler of ours runs in it before its reset.
    sigset_t all, held;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &held);
    // SIGCHLD: the child's end is told and waited for as that of any child.
    pid = ::clone(RunChild, stack.Top(), CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    const int cloneError = pid < 0 ? errno : 0;
    ::pthread_sigmask(SIG_SETMASK, &held, nullptr);
    if (pid < 0)
        return cloneError;
    if (start.execError == 0)
        return 0;
    ::waitpid(pid, nullptr, 0);
    return start.execError;
}
