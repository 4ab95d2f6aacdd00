#pragma once
// One run of a built program as its own process, its output collected, every wait bounded.

#include <QProcess>

#include <string>
#include <vector>

struct ProgramResult {
    int status; // the exit code, or -1 when it did not end in time or ended by a signal
    std::string output;
    std::string error;
};

// Runs the program to its end, at most 20 s, with the test's environment and the extra
// variables ("NAME=value").
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// Starts the program and leaves it running; the caller ends it.
void StartProgram(QProcess& process, const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {});

// Where the build puts the program and the tools.
std::string ProgramPath();
std::string ToolPath(const std::string& tool);
