#pragma once
// What the browsing controls list of a folder, read in one pass, in the order the folder gives;
// hidden names (starting with ".") are left out. A folder that cannot be read raises EInOutError.

#include <limits>
#include <string>
#include <vector>

struct FolderContents {
    std::vector<std::string> subfolders; // symbolic links to folders included
    std::vector<std::string> files;      // ordinary files, symbolic links to them included
    bool whole = true;                   // false when reading stopped at the limit
};

// Stops once more than limit names have been kept.
FolderContents ReadFolder(const std::string& folder, size_t limit = std::numeric_limits<size_t>::max());
// Raises what ReadFolder would when the folder cannot be opened for reading, reading nothing.
void CheckFolderReadable(const std::string& folder);
