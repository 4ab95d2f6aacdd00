#pragma once
// The program's own command line: --help and --version answer and end it; it takes nothing else.

#include <optional>

// Prints what the command line asks for (the help, the version, or what is wrong with it) and
// gives the status to end with; nothing when the program is to start.
std::optional<int> AnswerCommandLine(int argc, char** argv);
