/*
 * Both answer false when stat fails, as for a dangling link; FileExists accepts devices and pipes
 * too.
 */
#include "platform/rtl/FileExists.h"

#include <sys/stat.h>

bool DirectoryExists(const std::string& path)
{
    struct stat target;
    return stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

bool FileExists(const std::string& path)
{
    struct stat target;
    return stat(path.c_str(), &target) == 0 && !S_ISDIR(target.st_mode);
}
