#pragma once
// The drives: the mounted file systems that hold files, read from the mount table.

#include <string>
#include <vector>

// The mount points in the table that hold files: "/" first, then the others in order of name;
// pseudo file systems, and mount points that are not folders, are left out.
std::vector<std::string> DrivesInMountTable(const std::string& table);
// The drives of this machine, from the process's own mount table.
std::vector<std::string> MountedDrives();
// The drive of the given ones that holds a folder: the longest mount point above it.
std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives);
