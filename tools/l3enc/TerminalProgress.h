#pragma once
// Runs the encoder with a progress line on standard error. False when cancelled.

#include "tools/l3enc/Mp3Encoder.h"

bool RunOnTerminal(Mp3Encoder& encoder, const std::string& name);
