#pragma once
// The drives of the browsing controls, read from a mount table in the system's format.

#include <string>
#include <vector>

// The mount points in the table that hold files: "/" first, then the others in order of name;
// pseudo file systems, and mount points that are not folders, are left out.
std::vector<std::string> DrivesInMountTable(const std::string& table);
