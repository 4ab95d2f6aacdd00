#pragma once
// Symbolic links followed to the file they name, so that a save through a link replaces that
// file in its own folder and leaves the link as it is.

#include <string>

// The path itself when it is no link; otherwise what its links lead to, a relative link read
// against the folder that holds the link. A link to a missing file gives that file's path.
// Raises std::system_error when a link cannot be read, and ELOOP for a loop.
std::string FollowLinks(std::string path);
