#pragma once
// Runs the encoder with a progress line on standard error, naming the file as NameInBatch does.
// False when cancelled.

#include "tools/l3enc/Encoding.h"

bool RunOnTerminal(Encoding& encoder, const std::string& name);
