/*
 * Splits and joins paths as text; only ProgramFolder, and FullFolderPath when given a relative
 * path, depend on the running process. FullFolderPath yields the form FolderLevels needs: it
 * starts with "/" and has no "/" at its end.
 */
#include "platform/rtl/FolderPath.h"

#include "platform/rtl/CurrentFolder.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink neither ends the text with a NUL nor reports a cut, so a completely filled buffer
    // counts as failure.
    if (length <= 0 || static_cast<size_t>(length) == sizeof path)
        return {};
    return FolderOf(std::string(path, static_cast<size_t>(length)));
}

std::string FullFolderPath(const std::string& folder)
{
    const std::string absolute = folder.starts_with('/') ? folder : JoinFolder(CurrentFolder(), folder);
    // Normalizing works on the text alone: "/a/b/../c/" becomes "/a/c/", then "/a/c", and a link
    // before ".." is not followed.
    return WithoutTrailingSeparator(std::filesystem::path(absolute).lexically_normal().string());
}

std::vector<std::string> FolderLevels(const std::string& folder)
{
    std::vector<std::string> levels{"/"};
    size_t start = 1;
    while (start < folder.size()) {
        const size_t end = std::min(folder.find('/', start), folder.size());
        levels.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    return levels;
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    return WithTrailingSeparator(folder) + name;
}

std::string WithTrailingSeparator(const std::string& folder) { return folder.ends_with('/') ? folder : folder + '/'; }

std::string WithoutTrailingSeparator(const std::string& folder)
{
    const size_t last = folder.find_last_not_of('/');
    // Without any other character, "//" gives "/" and an empty text stays empty.
    return last == std::string::npos ? folder.substr(0, 1) : folder.substr(0, last + 1);
}

std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of('/');
    if (separator == std::string::npos)
        return ".";
    return separator == 0 ? "/" : path.substr(0, separator);
}

// With no "/" found, npos + 1 wraps to 0 and the whole path is the name.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string ExtensionOf(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}
