#pragma once
// Folders as the browsing controls hold them: full paths without a trailing "/", except the
// root "/".

#include <string>
#include <vector>

// A folder given in any form (relative, with "." or "..", trailing "/") as a full path.
std::string FullFolderPath(const std::string& folder);
// "/" followed by the name of each folder on the way down: "/home/u" gives "/", "home", "u".
std::vector<std::string> FolderLevels(const std::string& folder);
std::string JoinFolder(const std::string& folder, const std::string& name);
