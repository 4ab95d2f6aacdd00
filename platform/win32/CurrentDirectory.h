#pragma once
// The process's current folder.

#include "platform/win32/WinTypes.h"

// Makes path the current folder of the whole process; false with the last error set on failure.
BOOL SetCurrentDirectoryA(const char* path);
