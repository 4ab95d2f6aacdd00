#pragma once
// A folder that belongs to the user alone, for files no other user may read or replace.

#include <string>

// Makes the folder, and the folders above it that are missing, with only the user's own
// permissions, and returns it. Raises EInOutError, naming the folder, when it cannot be made or
// is not the user's alone: a link, something else than a folder, a folder of another user or
// one that others can write to.
std::string PrivateFolder(const std::string& folder);

// The program's own folder in the user's runtime folder (see RuntimeFolder), made as above.
std::string OwnRuntimeFolder();
