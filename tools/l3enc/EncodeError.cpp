/*
 * Builds the error line for a failed system call; the error number is passed in, so later calls
 * that change errno do not matter.
 */
#include "tools/l3enc/EncodeError.h"

#include <cerrno>
#include <cstring>

EncodeError ErrnoError(ExitCode code, const std::string& text, const std::string& path, int error)
{
    return EncodeError(code, text + ": " + path + " (" + std::strerror(error) + ")");
}

EncodeError ErrnoError(const std::string& text, const std::string& path, int error)
{
    const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    return ErrnoError(full ? ExitCode::NoSpace : ExitCode::OutputUnwritable, text, path, error);
}
