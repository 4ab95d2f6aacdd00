#pragma once
// The process's current folder, as a full path.

#include <string>

// EInOutError when the system cannot tell it.
std::string CurrentFolder();
// The current folder, or "/" when it has been removed since the process entered it.
std::string CurrentFolderOrRoot();
// Makes folder the current folder (SetCurrentDirectory); EInOutError when it cannot be entered.
void SetCurrentFolder(const std::string& folder);
