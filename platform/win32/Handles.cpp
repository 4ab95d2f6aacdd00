/*
 * Waits for child processes, reports how they ended and releases their handles. The state lives in
 * ProcessObject: Reap fills in status and sets reaped, and from then on waits return at once and
 * GetExitCodeProcess decodes the stored status. A handle deleted before that passes its pid on to
 * the reaper thread.
 */
#include "platform/win32/Handles.h"

#include "platform/win32/ExitCode.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/LastError.h"
#include "platform/win32/PidFd.h"
#include "platform/win32/Reaper.h"

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With WNOHANG waitpid gives 0 for a child still running, so reaped stays false and a later wait
// can try again. It must not run again once reaped is set, as the pid may then belong to another
// process.
bool Reap(ProcessObject& process, int options)
{
    pid_t result;
    do
        result = ::waitpid(process.pid, &process.status, options);
    while (result < 0 && errno == EINTR);
    process.reaped = result == process.pid;
    return process.reaped;
}

bool EndsWithin(const ProcessObject& process, DWORD milliseconds)
{
    const int pidfd = OpenPidFd(process.pid);
    if (pidfd < 0)
        return false;
    // Polling the descriptor only watches for the end; the exit status stays with the kernel for
    // Reap to collect.
    pollfd ended{pidfd, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&ended, 1, static_cast<int>(milliseconds));
    while (ready < 0 && errno == EINTR);
    ::close(pidfd);
    return ready == 1;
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

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode)
{
    auto* process = dynamic_cast<ProcessObject*>(handle);
    if (!process || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // A process that has ended but was not waited for still counts as active here. Afterwards
    // exit(3) gives 3, and an end by signal 9 gives 0xC0000009.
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
    delete handle;
    return true;
}
