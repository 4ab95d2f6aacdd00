#include "platform/rtl/InOutError.h"

#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/SystemError.h"

#include <cerrno>

std::string InOutErrorText(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : Exception(InOutErrorText(code)), code_(code) {}

void RaiseLastInOutError()
{
    // A write that finds no room is the run time's own "Disk full", not the system's code.
    const int error = errno;
    throw EInOutError(error == ENOSPC || error == EDQUOT ? 101 : SystemErrorCode(error));
}

void RaiseOpenError(const std::string& path)
{
    const int error = errno;
    // A name in a folder that does not exist is a bad path, not a missing file.
    if (error == ENOENT && !DirectoryExists(FolderOf(path)))
        throw EInOutError(3);
    errno = error;
    RaiseLastInOutError();
}
