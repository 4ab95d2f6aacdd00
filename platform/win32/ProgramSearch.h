#pragma once
// Where a program named on a command line is found.

#include <optional>
#include <string>

// A name that holds a separator is taken as it is (one that starts with "-" from "./", so that a
// script's interpreter cannot read it as an option); a bare name is looked for in the current
// folder, then in each folder of PATH. Nothing when no file of that name is found.
std::optional<std::string> SearchProgram(const std::string& name);
