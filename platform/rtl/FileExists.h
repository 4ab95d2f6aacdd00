#pragma once
// Whether a path names a folder, or something that is not one; symbolic links are followed.

#include <string>

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);
