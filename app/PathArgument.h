#pragma once
// Paths handed to an outside program on its command line.

#include <string>

// The path quoted by the Windows rules, so that the program gets it back exactly as one argument,
// whatever it holds; a relative path that starts with "-" is passed as "./" and the
// path, so it cannot read as an option.
std::string PathArgument(const std::string& path);
