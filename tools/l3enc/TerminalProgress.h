#pragma once
// Runs the encoder with a progress line on standard error, naming the file as NameInBatch does.

#include "tools/l3enc/Encoding.h"

#include <functional>

enum class TerminalRun { Finished, Cancelled, HandedOver };

// With handOver, told the progress after each step, the run stops there, its line ended, once
// handOver is true: the rest is for another driver.
TerminalRun RunOnTerminal(Encoding& encoder, const std::string& name,
                          const std::function<bool(double progress)>& handOver = nullptr);
