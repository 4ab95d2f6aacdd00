#include "platform/win32/ProgramSearch.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

std::optional<std::string> SearchProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name.starts_with('-') ? "./" + name : name;
    if (name.empty())
        return std::nullopt;
    if (IsFile("./" + name))
        return "./" + name;
    const char* const path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        if (IsFile(folder + "/" + name))
            return folder + "/" + name;
        start = end + 1;
    }
    return std::nullopt;
}
