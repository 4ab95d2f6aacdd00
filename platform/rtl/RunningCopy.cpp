#include "platform/rtl/RunningCopy.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Past this many copies the windows may as well share a place.
constexpr int MostCopies = 16;

enum class Held { Taken, Busy, Failed };

// A copy holds its number by a lock on a file of that number in the program's runtime folder.
// The system drops the lock when the process ends, a crash or kill -9 included, so no copy ever
// holds a number it no longer runs under; the file stays, empty, for the next copy to lock.
Held HoldNumber(const std::string& folder, int number)
{
    const std::string path = JoinFolder(folder, "window-" + std::to_string(number) + ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Held::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Held::Taken; // kept open, and locked, for the life of the process
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Held::Busy : Held::Failed;
}

int FindRunningCopyNumber()
{
    std::string folder;
    try {
        folder = OwnRuntimeFolder();
    } catch (const Exception&) {
        return 0;
    }
    for (int number = 0; number < MostCopies; ++number) {
        switch (HoldNumber(folder, number)) {
        case Held::Taken: return number;
        case Held::Busy: continue;
        case Held::Failed: return 0;
        }
    }
    return MostCopies - 1;
}

} // namespace

int RunningCopyNumber()
{
    static const int number = FindRunningCopyNumber();
    return number;
}
