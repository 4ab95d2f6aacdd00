/*
 * Makes a folder, then checks what stands at its path, because mkdir's EEXIST is accepted whatever
 * is already there.
 */
#include "platform/rtl/PrivateFolder.h"

#include "platform/rtl/FolderPath.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/UserFolders.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t OwnerOnly = 0700;

void MakeFolders(const std::string& folder)
{
    if (::mkdir(folder.c_str(), OwnerOnly) == 0 || errno == EEXIST)
        return;
    // Only a missing parent leads upwards; FolderOf returns "/" and "." unchanged, which ends the
    // recursion.
    if (errno != ENOENT || FolderOf(folder) == folder)
        RaiseWriteError(folder);
    MakeFolders(FolderOf(folder));
    // Another process may have made the folder meanwhile, so EEXIST is accepted here too.
    if (::mkdir(folder.c_str(), OwnerOnly) != 0 && errno != EEXIST)
        RaiseWriteError(folder);
}

[[noreturn]] void Refuse(const std::string& folder, const std::string& why)
{
    throw EInOutError(5, folder + ": " + why + ", so it is not a folder of your own");
}

} // namespace

std::string PrivateFolder(const std::string& folder)
{
    // With a "/" at the end, lstat would follow a link instead of showing it.
    const std::string path = WithoutTrailingSeparator(folder);
    MakeFolders(path);
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        RaiseWriteError(path);
    if (!S_ISDIR(info.st_mode))
        Refuse(path, S_ISLNK(info.st_mode) ? "a link" : "not a folder");
    if (info.st_uid != ::geteuid())
        Refuse(path, "it belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        Refuse(path, "other users can write to it");
    return path;
}

std::string OwnRuntimeFolder() { return PrivateFolder(JoinFolder(RuntimeFolder(), "sonvale")); }
