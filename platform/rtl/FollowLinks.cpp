/*
 * Resolves the last name of a path link by link; links among its folders are left to the system.
 */
#include "platform/rtl/FollowLinks.h"

#include "platform/rtl/FolderPath.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr int MostLinksFollowed = 40;

} // namespace

std::string FollowLinks(std::string path)
{
    for (int followed = 0; followed < MostLinksFollowed; ++followed) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        const std::string target = std::filesystem::read_symlink(path).string();
        path = target.starts_with('/') ? target : JoinFolder(FolderOf(path), target);
    }
    // Reached after the 40th link without looking at what it leads to, so 39 links are the most
    // that resolve.
    throw std::system_error(ELOOP, std::generic_category());
}
