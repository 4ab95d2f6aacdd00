#pragma once
// What the browsing controls list of a folder, read in one pass, in the order the folder gives;
// hidden names (starting with ".") are left out. A folder that cannot be read raises EInOutError.

#include <string>
#include <vector>

struct FolderContents {
    std::vector<std::string> subfolders; // symbolic links to folders included
    std::vector<std::string> files;      // ordinary files, symbolic links to them included
};

FolderContents ReadFolder(const std::string& folder);
// Raises what ReadFolder would when the folder cannot be opened for reading, reading nothing.
void CheckFolderReadable(const std::string& folder);
