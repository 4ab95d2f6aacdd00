/*
 * Turns a command line into a running child process and returns handles that stand for it.
 * CreateProcessA splits the line, finds the program, builds null-ended argument and environment
 * arrays and passes them to one of two starters, both of which return 0 or an errno value. The
 * process handle then carries the duty to have the child reaped, so the caller has to release it
 * with CloseHandle.
 */
#include "platform/win32/CreateProcess.h"

#include "platform/win32/CommandLine.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/LastError.h"
#include "platform/win32/ProgramSearch.h"
#include "platform/win32/SpawnEndingWithParent.h"

#include <csignal>
#include <cstring>
#include <spawn.h>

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
        // The mask and the default set filled in above take effect only through their flags here.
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

// The strings of an environment block, as the exec calls take them: ended by a null pointer.
std::vector<char*> EnvironmentEntries(const void* block)
{
    // The entries point into the block and copy nothing, so the block must outlive them. "A=1",
    // null, "B=2", null, null gives pointers to offsets 0 and 4, then the null pointer; a block
    // that starts with a null gives the null pointer alone.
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

    // The child sees the name as it was typed as its argument 0, while the path that was found
    // goes to the starter separately. These pointers lead into split's own strings, so split must
    // stay alive and unchanged until the start is done.
    std::vector<char*> argv{split.program.data()};
    for (std::string& argument : split.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Kept in a local of its own because envp points into it during the start.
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
    // On Linux a process's first thread has the process's own number, so pid serves for both.
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    return true;
}
