#pragma once
// The system error code of the calling thread's last failed call.

#include "platform/win32/WinTypes.h"

inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;

DWORD GetLastError();
void SetLastError(DWORD code);
// Sets the last error from errno, by the system codes of the run time.
void SetLastErrorFromErrno(int errnoValue);
