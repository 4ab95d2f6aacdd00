#include "platform/rtl/FolderPath.h"

#include "platform/rtl/CurrentFolder.h"

#include <filesystem>

std::string FullFolderPath(const std::string& folder)
{
    const std::string absolute = !folder.empty() && folder.front() == '/' ? folder : JoinFolder(CurrentFolder(), folder);
    std::string full = std::filesystem::path(absolute).lexically_normal().string();
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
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
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}
