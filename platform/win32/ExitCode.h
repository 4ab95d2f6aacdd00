#pragma once
// A process's exit code as the launcher reads it: the status it exited with, or, for a process
// that a signal ended, a code of its own kind that no exit status can give (an exit status is
// 0 to 255).

#include "platform/win32/WinTypes.h"

// The code of a process still running.
inline constexpr DWORD STILL_ACTIVE = 259;

// The kind bits of a code for a process that a signal ended; the signal's number is below them.
inline constexpr DWORD EndedBySignalKind = 0xC0000000;

inline constexpr DWORD ExitCodeOfSignal(int signal) { return EndedBySignalKind | static_cast<DWORD>(signal); }
inline constexpr bool IsSignalExitCode(DWORD code) { return (code & EndedBySignalKind) == EndedBySignalKind; }
inline constexpr int SignalOfExitCode(DWORD code) { return static_cast<int>(code & ~EndedBySignalKind); }
