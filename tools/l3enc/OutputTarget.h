#pragma once
// What an output path may name: nothing yet, or a regular file (a link to one too) other than
// the input. Checked before anything is written, so a device, a FIFO, a socket, a folder and the
// input itself are left as they are.

#include "tools/l3enc/SoundSource.h"

#include <string>

// Raises EncodeError (OutputIsInput, OutputNotRegular); gives the path back.
const std::string& CheckedOutput(const std::string& output, const SoundSource& input);
