#pragma once
// Whether a path names a folder, or something that is not one, and whether a folder may be
// written; symbolic links are followed.

#include <string>

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);
// Whether the program may make and replace files in the folder.
bool DirectoryWritable(const std::string& folder);
