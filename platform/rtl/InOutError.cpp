#include "platform/rtl/InOutError.h"

#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/SystemError.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// A write that finds no room is the run time's own "Disk full", not the system's code.
int InOutErrorCode(int error) { return error == ENOSPC || error == EDQUOT ? 101 : SystemErrorCode(error); }

// A name in a folder that does not exist is a bad path, not a missing file.
int OpenErrorCode(const std::string& path, int error)
{
    return error == ENOENT && !DirectoryExists(FolderOf(path)) ? 3 : InOutErrorCode(error);
}

// The system's reason as the middle of a sentence: "permission denied".
std::string Reason(int error)
{
    std::string reason = std::strerror(error);
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::string WhatToDo(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return ". Choose a folder you can write to";
    case ENOSPC:
    case EDQUOT: return ". Make room on the drive or choose another one";
    default: return "";
    }
}

} // namespace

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

EInOutError::EInOutError(int code, const std::string& detail)
    : Exception(InOutErrorText(code) + ".\n" + detail), code_(code)
{
}

void RaiseLastInOutError() { throw EInOutError(InOutErrorCode(errno)); }

void RaiseOpenError(const std::string& path) { throw EInOutError(OpenErrorCode(path, errno)); }

void RaiseWriteError(const std::string& path)
{
    const int error = errno;
    const int code = OpenErrorCode(path, error);
    const std::string reason = code == 3 ? "its folder does not exist" : Reason(error) + WhatToDo(error);
    throw EInOutError(code, path + ": " + reason);
}
