#include "platform/win32/CreateProcess.h"

#include "platform/win32/CommandLine.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/LastError.h"
#include "platform/win32/ProgramSearch.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The child starts with no signal blocked or ignored, whatever this process does with them.
class SpawnSettings {
public:
    explicit SpawnSettings(bool newSession)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                                 (newSession ? POSIX_SPAWN_SETSID : 0)));
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

int Spawn(pid_t& pid, const char* program, char* const* argv, char* const* envp, bool newSession)
{
    SpawnSettings settings(newSession);
    return posix_spawn(&pid, program, &settings.actions, &settings.attributes, argv, envp);
}

// posix_spawn cannot ask for the parent-death signal, so a program started to end with its
// parent is forked. Between fork and exec the child makes only system calls: this process's other
// threads, which may hold any lock, are not in it.
[[noreturn]] void RunEndingWithParent(const char* program, char* const* argv, char* const* envp, bool newSession,
                                      pid_t parent, int report)
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (newSession)
        ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that ended before the line above sends no signal: then nothing is run.
    if (::getppid() != parent)
        ::_exit(127);
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(program, argv, envp);
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// As posix_spawn: 0 with the child's pid, or the error of the fork or of the exec.
int SpawnEndingWithParent(pid_t& pid, const char* program, char* const* argv, char* const* envp, bool newSession)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t parent = ::getpid();
    // No handler of this process may run in the child before its signals are reset.
    sigset_t all, held;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &held);
    pid = ::fork();
    if (pid == 0)
        RunEndingWithParent(program, argv, envp, newSession, parent, report[1]);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &held, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return forkError;
    }
    // The report's end closes at the exec; it carries an error only when the exec failed.
    int error = 0;
    ssize_t got;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got != sizeof error)
        return 0;
    ::waitpid(pid, nullptr, 0);
    return error;
}

// The strings of an environment block, as the exec calls take them: ended by a null pointer.
std::vector<char*> EnvironmentEntries(const void* block)
{
    std::vector<char*> entries;
    // The exec calls take the strings as char* but do not change them.
    for (char* entry = const_cast<char*>(static_cast<const char*>(block)); *entry; entry += std::strlen(entry) + 1)
        entries.push_back(entry);
    entries.push_back(nullptr);
    return entries;
}

bool Fail(DWORD code)
{
    SetLastError(code);
    return false;
}

} // namespace

BOOL CreateProcessA(const char* applicationName, char* commandLine, const void*, const void*, BOOL, DWORD creationFlags,
                    const void* environment, const char* currentDirectory, const STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* processInformation)
{
    if (applicationName || !commandLine || currentDirectory || !startupInfo || !processInformation)
        return Fail(ERROR_INVALID_PARAMETER);
    TCommandLine split = SplitCommandLine(commandLine);
    const std::optional<std::string> program = SearchProgram(split.program);
    if (!program)
        return Fail(2);

    std::vector<char*> argv{split.program.data()};
    for (std::string& argument : split.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::vector<char*> blockEntries = environment ? EnvironmentEntries(environment) : std::vector<char*>{};
    char* const* envp = environment ? blockEntries.data() : environ;
    const bool newSession = (creationFlags & CREATE_NEW_CONSOLE) != 0;
    pid_t pid;
    const int error = (creationFlags & CREATE_ENDS_WITH_PARENT) != 0
                          ? SpawnEndingWithParent(pid, program->c_str(), argv.data(), envp, newSession)
                          : Spawn(pid, program->c_str(), argv.data(), envp, newSession);
    if (error != 0) {
        SetLastErrorFromErrno(error);
        return false;
    }
    processInformation->hProcess = new ProcessObject(pid);
    processInformation->hThread = new ThreadObject;
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    return true;
}
