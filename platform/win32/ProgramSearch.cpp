/*
 * Resolves a program name to a path by testing candidates in order and returning the first that
 * exists; a name with a slash is returned without that test.
 */
#include "platform/win32/ProgramSearch.h"

#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"

#include <cstdlib>

std::optional<std::string> SearchProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name.starts_with('-') ? "./" + name : name;
    if (name.empty())
        return std::nullopt;
    if (FileExists("./" + name))
        return "./" + name;
    const char* const path = std::getenv("PATH");
    std::string folders = path ? path : "";
    // The <= lets an empty last entry count: "/bin:" gives "/bin", then "." for the empty part
    // after the colon.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        if (const std::string program = JoinFolder(folder, name); FileExists(program))
            return program;
        start = end + 1;
    }
    return std::nullopt;
}
