#include "platform/rtl/FileExists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool DirectoryWritable(const std::string& folder)
{
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
