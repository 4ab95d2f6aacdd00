/*
 * Reads a mount table into a list of mount points that hold files, and finds the one in such a
 * list that a folder lies on. Entries are judged by path, by type and by whether the mount point
 * is a folder. The root is the fixed starting point of both results, so it comes back even when
 * the table cannot be opened or nothing else matches.
 */
#include "platform/win32/Drives.h"

#include "platform/rtl/FileExists.h"

#include <map>
#include <mntent.h>
#include <set>
#include <string_view>

namespace {

// File systems the kernel makes up to show its own state, or that only hold others.
const std::set<std::string_view> kPseudoTypes = {
    "autofs",   "binfmt_misc", "bpf",        "cgroup",    "cgroup2", "configfs", "debugfs", "devpts",
    "devtmpfs", "efivarfs",    "fusectl",    "hugetlbfs", "mqueue",  "nsfs",     "overlay", "proc",
    "pstore",   "rpc_pipefs",  "securityfs", "selinuxfs", "sysfs",   "tracefs",
};

// Compares whole path components: "/media/usb" and "/media" are below "/media", but "/media2" is
// not, since its character at index 6 is "2" and not a slash.
bool IsBelow(const std::string& path, std::string_view folder)
{
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool HoldsFiles(const mntent& mount)
{
    const std::string dir = mount.mnt_dir;
    if (IsBelow(dir, "/proc") || IsBelow(dir, "/sys") || IsBelow(dir, "/dev"))
        return false;
    const std::string_view type = mount.mnt_type;
    if (kPseudoTypes.contains(type) || (type == "tmpfs" && IsBelow(dir, "/run")))
        return false;
    return DirectoryExists(dir);
}

} // namespace

std::vector<std::string> DrivesInMountTable(const std::string& table)
{
    // A mount point mounted over again shows what was mounted last.
    std::map<std::string, bool> holdsFiles;
    if (FILE* mounts = setmntent(table.c_str(), "r")) {
        mntent entry;
        char buffer[4096];
        while (getmntent_r(mounts, &entry, buffer, sizeof buffer))
            holdsFiles[entry.mnt_dir] = HoldsFiles(entry);
        endmntent(mounts);
    }
    // The root goes in whatever the table says, and the loop skips it so that it is not listed
    // twice.
    std::vector<std::string> drives{"/"};
    for (const auto& [dir, holds] : holdsFiles) {
        if (holds && dir != "/")
            drives.push_back(dir);
    }
    return drives;
}

std::vector<std::string> MountedDrives() { return DrivesInMountTable("/proc/self/mounts"); }

std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives)
{
    // The root has to be the starting value: IsBelow does not find "/home" below "/", because the
    // character at index 1 is "h".
    std::string drive = "/";
    for (const std::string& candidate : drives) {
        if (candidate.size() > drive.size() && IsBelow(folder, candidate))
            drive = candidate;
    }
    return drive;
}
