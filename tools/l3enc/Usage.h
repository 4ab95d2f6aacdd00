#pragma once
// The command line's help: what --help prints, and the one-line hint after a wrong command line.

#include <string>

extern const char* const UsageLine;
extern const char* const HelpText;
