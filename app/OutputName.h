#pragma once
// Encode's output names: the name part of an item and its numbering while a file of that name
// exists.

#include <optional>
#include <string>

// The output path for the item in the output folder: the name part (the item's last "/" and up
// to seven characters after it, up to the first dot) and ".mp3", numbered while a file of that
// name exists: the number goes into the name part's last character, and from 10 on its first
// digit into the one before. A file name that is valid UTF-8 is counted in characters, so no
// cut and no digit falls inside one; any other is counted in bytes. None when numbering is
// exhausted: a name part too short for the next number, or 0 to 99 all taken.
std::optional<std::string> FreeOutputPath(const std::string& outputFolder, const std::string& item);
