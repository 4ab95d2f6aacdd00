#pragma once
// What the browsing controls list of a folder, by name, sorted without regard to letter case;
// hidden names (starting with ".") are left out. A folder that cannot be read raises EInOutError.

#include "platform/vcl/FileMask.h"

#include <string>
#include <vector>

// The folders in it, symbolic links to folders included.
std::vector<std::string> ReadSubfolders(const std::string& folder);
// The ordinary files in it that match the mask, symbolic links to such files included.
std::vector<std::string> ReadFiles(const std::string& folder, const FileMask& mask);
