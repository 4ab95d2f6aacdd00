#include "tools/l3enc/InputFile.h"

#include "tools/l3enc/CancelSignals.h"
#include "tools/l3enc/EncodeError.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a file";
}

[[noreturn]] void NotRegular(const std::string& path, mode_t mode)
{
    throw EncodeError(ExitCode::InputNotRegular, "input is not a regular file: " + path + " (" + KindOf(mode) + ")");
}

[[noreturn]] void OpenFailed(const std::string& path, int error)
{
    // A socket cannot be opened at all, and a device may be closed to this user: the path says
    // what it is.
    struct stat named;
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        NotRegular(path, named.st_mode);
    if (error == ENOENT || error == ENOTDIR)
        throw EncodeError(ExitCode::InputMissing, "input file not found: " + path);
    throw ErrnoError(ExitCode::InputUnreadable, "input file cannot be read", path, error);
}

bool IsRegularFile(const std::string& path)
{
    struct stat named;
    return ::stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode);
}

// A regular file that another program holds a lease on opens once the lease is given back,
// which the system forces within its lease break time: until then the open is tried again, and
// a cancel ends the wait.
int OpenWithoutWaiting(const std::string& path)
{
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0 || errno != EWOULDBLOCK || CancelRequested() || !IsRegularFile(path))
            return fd;
        const timespec retry{0, 10'000'000};
        ::nanosleep(&retry, nullptr);
    }
}

} // namespace

int OpenInputFile(const std::string& path, struct stat& status)
{
    const int fd = OpenWithoutWaiting(path);
    if (fd < 0)
        OpenFailed(path, errno);
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw ErrnoError(ExitCode::InputUnreadable, "input file cannot be read", path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        NotRegular(path, status.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
