#pragma once
// The plain types of the process and folder functions.

#include <cstdint>

using BOOL = bool;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using HANDLE = struct KernelObject*;
