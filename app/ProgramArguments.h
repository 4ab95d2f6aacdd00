#pragma once
// The program's own command line: --help and --version answer and end it; the other words name
// the files and list files the window starts with.

#include <optional>
#include <string>
#include <vector>

struct TCommandLine {
    // The status to end with at once, when the command line was answered (the help, the
    // version, or what is wrong with it, printed); none when the program is to start.
    std::optional<int> status;
    // The files and list files named, as full paths from the folder the program started in.
    std::vector<std::string> files;
};

TCommandLine AnswerCommandLine(int argc, char** argv);
