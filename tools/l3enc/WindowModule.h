#pragma once
// The progress window is a module of its own, which the encoder loads only where a display is
// named, so that a run on a terminal starts without Qt's libraries. The module holds no part of
// the encoder: it is handed the encoding and the encoder's cancel flag.

#include "tools/l3enc/Encoding.h"

#include <string>

enum class WindowRun { Finished, Cancelled, NoWindow };

// Opens the display QT_QPA_PLATFORM names and encodes in the progress window there until it is
// Finished or Cancelled; NoWindow, with nothing encoded, when only the offscreen platform opens.
// Rethrows the encoding's failure.
using TRunInWindow = WindowRun(Encoding& encoding, const std::string& name, int& argc, char** argv,
                               bool (*cancelRequested)());

// The module's entry, found by this name.
inline constexpr const char* RunInWindowSymbol = "SonvaleRunInWindow";
extern "C" TRunInWindow* const SonvaleRunInWindow;
