#pragma once
// Handles of started processes, their waits and their release.

#include "platform/win32/WinTypes.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Waits until the process of handle has ended, at most milliseconds (INFINITE: no limit).
// WAIT_OBJECT_0 once it has ended, WAIT_TIMEOUT, or WAIT_FAILED for a handle that is no process's.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits without a time limit until the process of handle has ended or the descriptor has become
// readable: WAIT_OBJECT_0 once the process has ended, WAIT_OBJECT_0 + 1 when the descriptor came
// first, WAIT_FAILED for a handle that is no process's.
DWORD WaitForProcessOrReadable(HANDLE handle, int descriptor);

// Sends the signal to the process of handle and to the processes of its group when it leads one,
// as a started program in a session of its own does: what it started hears the signal too.
BOOL SignalProcess(HANDLE handle, int signal);

// Ends the process of handle at once, by SIGKILL; exitCode cannot be handed to it here.
BOOL TerminateProcess(HANDLE handle, UINT exitCode);

// The exit code of the process of handle (ExitCode.h): STILL_ACTIVE until a wait has seen it
// end, then its exit status, or ExitCodeOfSignal for one that a signal ended. False for a handle
// that is no process's.
BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode);

// Releases a handle. A process that was not waited for is reaped when it ends, so none is left
// a zombie.
BOOL CloseHandle(HANDLE handle);
