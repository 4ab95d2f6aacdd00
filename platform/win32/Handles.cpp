/*
 * Waits for, signals and releases child processes through their handles. Reap is where a child's
 * status is collected: it sets reaped, after which waits return at once, signals are refused and
 * GetExitCodeProcess decodes the stored status. The waits that must not block in waitpid first
 * poll a process descriptor and reap afterwards. A handle deleted before its process was reaped
 * passes the pid on to ReapWhenEnded.
 */
#include "platform/win32/Handles.h"

#include "platform/win32/ExitCode.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/LastError.h"
#include "platform/win32/PidFd.h"
#include "platform/win32/Reaper.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Call this only while reaped is false: a second waitpid for the same child would fail and clear
// the flag again. With WNOHANG a child still running gives 0, which leaves reaped false.
bool Reap(ProcessObject& process, int options)
{
    pid_t result;
    do
        result = ::waitpid(process.pid, &process.status, options);
    while (result < 0 && errno == EINTR);
    process.reaped = result == process.pid;
    return process.reaped;
}

// Sees the end without collecting the status, so the child stays unreaped until Reap. False means
// that the time ran out or that no process descriptor could be had.
bool EndsWithin(const ProcessObject& process, DWORD milliseconds)
{
    const int pidfd = OpenPidFd(process.pid);
    if (pidfd < 0)
        return false;
    pollfd ended{pidfd, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&ended, 1, static_cast<int>(milliseconds));
    while (ready < 0 && errno == EINTR);
    ::close(pidfd);
    return ready == 1;
}

// Whether the process ended before the descriptor became readable; without a process
// descriptor, only its end is waited for.
bool EndsBeforeReadable(const ProcessObject& process, int descriptor)
{
    const int pidfd = OpenPidFd(process.pid);
    if (pidfd < 0)
        return true;
    std::array<pollfd, 2> waited{{{pidfd, POLLIN, 0}, {descriptor, POLLIN, 0}}};
    int ready;
    do
        ready = ::poll(waited.data(), waited.size(), -1);
    while (ready < 0 && errno == EINTR);
    ::close(pidfd);
    // When both are ready the process's end wins. A failed poll also counts as an end, which sends
    // the caller on to the blocking wait.
    return ready < 0 || waited[0].revents != 0;
}

ProcessObject* ProcessOf(HANDLE handle)
{
    auto* process = dynamic_cast<ProcessObject*>(handle);
    if (!process)
        SetLastError(ERROR_INVALID_HANDLE);
    return process;
}

} // namespace

ProcessObject::~ProcessObject()
{
    if (!reaped)
        ReapWhenEnded(pid);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    auto* process = dynamic_cast<ProcessObject*>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    if (process->reaped)
        return WAIT_OBJECT_0;
    if (milliseconds == INFINITE)
        return Reap(*process, 0) ? WAIT_OBJECT_0 : WAIT_FAILED;
    if (!EndsWithin(*process, milliseconds))
        return WAIT_TIMEOUT;
    return Reap(*process, WNOHANG) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD WaitForProcessOrReadable(HANDLE handle, int descriptor)
{
    ProcessObject* process = ProcessOf(handle);
    if (!process)
        return WAIT_FAILED;
    // The flag is tested first because the number of a reaped process may already belong to
    // another one.
    if (!process->reaped && !EndsBeforeReadable(*process, descriptor))
        return WAIT_OBJECT_0 + 1;
    // The poll has only seen the end; this call collects the status, or returns at once if that
    // was done before.
    return WaitForSingleObject(handle, INFINITE);
}

BOOL SignalProcess(HANDLE handle, int signal)
{
    ProcessObject* process = ProcessOf(handle);
    if (!process || process->reaped)
        return false;
    // Unreaped, the child keeps its number: it cannot name another process's group.
    if (::getpgid(process->pid) == process->pid && ::kill(-process->pid, signal) == 0)
        return true;
    return ::kill(process->pid, signal) == 0;
}

BOOL TerminateProcess(HANDLE handle, UINT)
{
    ProcessObject* process = ProcessOf(handle);
    // A reaped process is refused here too, as its number may have been given out again.
    return process && !process->reaped && ::kill(process->pid, SIGKILL) == 0;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode)
{
    auto* process = dynamic_cast<ProcessObject*>(handle);
    if (!process || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // An exit status of 3 gives 3, while an end by SIGTERM, signal 15, gives 0xC000000F.
    if (!process->reaped)
        *exitCode = STILL_ACTIVE;
    else if (WIFSIGNALED(process->status))
        *exitCode = ExitCodeOfSignal(WTERMSIG(process->status));
    else
        *exitCode = static_cast<DWORD>(WEXITSTATUS(process->status));
    return true;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // The virtual destructor picks the work: a process object sees to its reaping, a thread object
    // has nothing to do.
    delete handle;
    return true;
}
