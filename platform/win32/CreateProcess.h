#pragma once
// Starting a program from a command line.

#include "platform/win32/WinTypes.h"

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x1;
inline constexpr WORD SW_SHOWNORMAL = 1;
inline constexpr WORD SW_SHOWMINIMIZED = 2;
inline constexpr WORD SW_SHOWMAXIMIZED = 3;
inline constexpr DWORD CREATE_NEW_CONSOLE = 0x10;
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x20;
// This stand-in's own flag: the program is sent SIGTERM, its request to end, as soon as the
// thread that started it ends, and so whenever this process ends, even by SIGKILL. For a
// program the caller waits for, which must not run on unseen once its caller is gone.
inline constexpr DWORD CREATE_ENDS_WITH_PARENT = 0x80000000;

// The start-up record: how the started program's first window is to be shown. Programs here
// have no window of ours to show; the record keeps the show command all the same.
struct STARTUPINFOA {
    DWORD cb;
    DWORD dwFlags;
    WORD wShowWindow;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Starts the program of commandLine (CommandLine.h gives the split; ProgramSearch.h the lookup)
// with its arguments, in the process's current folder. Its environment is the block given
// (Environment.h shows the form), the whole of it and nothing else, or the process's own when
// environment is null; the program is looked up by the process's own PATH either way. Only
// standard input, output and error pass to it: every other descriptor is closed in the child,
// whatever inheritHandles says. CREATE_NEW_CONSOLE starts it in a session of its own. No shell
// is involved. This stand-in takes no application name or start folder: each must be null. On
// failure false, with the last error set (2 for a program not found).
BOOL CreateProcessA(const char* applicationName, char* commandLine, const void* processAttributes,
                    const void* threadAttributes, BOOL inheritHandles, DWORD creationFlags, const void* environment,
                    const char* currentDirectory, const STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* processInformation);
