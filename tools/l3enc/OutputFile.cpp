#include "tools/l3enc/OutputFile.h"

#include "tools/l3enc/EncodeError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of('/');
    return separator == std::string::npos ? "." : path.substr(0, separator + 1);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw ErrnoError("output cannot be written", path, EISDIR);
    temporary_ = FolderOf(path) + "." + NameOf(path) + ".XXXXXX";
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw ErrnoError("output cannot be written", path, errno);
}

OutputFile::~OutputFile()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(temporary_.c_str());
}

void OutputFile::RaiseWriteError(int error) const
{
    if (error == ENOSPC || error == EDQUOT)
        throw EncodeError("disk full, output not written: " + path_);
    throw ErrnoError("output cannot be written", path_, error);
}

void OutputFile::Write(const unsigned char* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            RaiseWriteError(errno);
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

void OutputFile::WriteAt(long offset, const unsigned char* bytes, size_t count)
{
    if (::pwrite(fd_, bytes, count, offset) != static_cast<ssize_t>(count))
        RaiseWriteError(errno);
}

void OutputFile::Commit()
{
    if (::fchmod(fd_, NewFileMode()) != 0 || ::fsync(fd_) != 0)
        RaiseWriteError(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        RaiseWriteError(error);
    }
    const int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}
