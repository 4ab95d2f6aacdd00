#pragma once
// What the encoder's exit code says about a run: our own encoder gives one code per reason.

#include "interfaces/EncoderExitCode.h"
#include "platform/win32/WinTypes.h"

#include <string>

// The code of a run the user cancelled: the batch stops there.
inline constexpr DWORD EncoderCancelled = DWORD(EncoderExitCode::Cancelled);

// The reason in words why a run with this exit code left no output; empty for 0, the one code
// of an output in place.
std::string EncoderFailureText(DWORD exitCode);
