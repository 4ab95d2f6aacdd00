#pragma once
// Paths and folders. The browsing controls hold folders as full paths without a trailing "/",
// except the root "/"; the stored tool folders end in one.

#include <string>
#include <vector>

// The folder that holds the running program; empty when it cannot be read.
std::string ProgramFolder();
// A folder given in any form (relative, with "." or "..", trailing "/") as a full path.
std::string FullFolderPath(const std::string& folder);
// "/" followed by the name of each folder on the way down: "/home/u" gives "/", "home", "u".
std::vector<std::string> FolderLevels(const std::string& folder);
// The name after the folder, with a "/" between them unless the folder ends in one.
std::string JoinFolder(const std::string& folder, const std::string& name);
// The folder with a "/" at its end, added when missing.
std::string WithTrailingSeparator(const std::string& folder);
// The folder without the "/" at its end; the root stays "/".
std::string WithoutTrailingSeparator(const std::string& folder);

// The folder that holds a path's file: "/a/b.mp3" gives "/a", "/b.mp3" gives "/", and a name
// without a folder ".".
std::string FolderOf(const std::string& path);
// What follows the last "/".
std::string FileNameOf(const std::string& path);
// The file name's extension with its dot, empty when the name has none; a dot in a folder's
// name makes no extension.
std::string ExtensionOf(const std::string& path);
