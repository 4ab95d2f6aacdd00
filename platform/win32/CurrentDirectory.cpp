/*
 * Changes the process's folder with chdir and, on failure, keeps errno's meaning as the last
 * error.
 */
#include "platform/win32/CurrentDirectory.h"

#include "platform/win32/LastError.h"

#include <cerrno>
#include <unistd.h>

BOOL SetCurrentDirectoryA(const char* path)
{
    if (::chdir(path) == 0)
        return true;
    SetLastErrorFromErrno(errno);
    return false;
}
