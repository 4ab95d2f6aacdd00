#include "platform/rtl/TextFile.h"

#include "platform/rtl/InOutError.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr size_t BufferSize = 1 << 20;
constexpr int MostLinksFollowed = 40;

std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of('/');
    if (separator == std::string::npos)
        return ".";
    return separator == 0 ? "/" : path.substr(0, separator);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The file a path names once its symbolic links are followed, so that a save replaces that file
// and leaves the links as they are.
std::string FollowLinks(std::string path)
{
    for (int followed = 0; followed < MostLinksFollowed; ++followed) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(path, error).string();
        if (error) {
            errno = error.value();
            RaiseLastInOutError();
        }
        path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
    }
    errno = ELOOP;
    RaiseLastInOutError();
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The replacement takes the permissions of the file it replaces. A file that may not be written
// is refused as writing it in place would be, and so is anything but a regular file: a save never
// puts a file in the place of a device, a pipe or a folder.
mode_t ModeOfReplaced(const std::string& target)
{
    struct stat info;
    if (stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return NewFileMode();
        RaiseOpenError(target);
    }
    if (!S_ISREG(info.st_mode))
        throw EInOutError(5);
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        RaiseOpenError(target);
    close(fd);
    return info.st_mode & 07777;
}

// Hidden, so that the file list does not show a save in progress.
std::string TemporaryPattern(const std::string& target)
{
    const std::string name = NameOf(target);
    const std::string suffix = ".tmp-XXXXXX";
    const std::string hidden = 1 + name.size() + suffix.size() <= NAME_MAX ? "." + name : "";
    return FolderOf(target) + "/" + hidden + suffix;
}

// The rename is on disk once its folder is. A folder that may be written but not read cannot be
// opened to flush it; the rename stands all the same.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    close(fd);
    if (!synced) {
        errno = error;
        RaiseLastInOutError();
    }
}

} // namespace

TextFileWriter::TextFileWriter(const std::string& path)
    : target_(FollowLinks(path)), temporary_(TemporaryPattern(target_)), mode_(ModeOfReplaced(target_))
{
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        RaiseOpenError(target_);
    }
}

TextFileWriter::~TextFileWriter() { Discard(); }

void TextFileWriter::WriteLine(const std::string& line)
{
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= BufferSize)
        Flush();
}

void TextFileWriter::Flush()
{
    size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t count = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail();
        written += static_cast<size_t>(count);
    }
    buffer_.clear();
}

void TextFileWriter::Close()
{
    Flush();
    if (fchmod(fd_, mode_) != 0 || fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0 ||
        rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail();
    temporary_.clear();
    SyncFolder(FolderOf(target_));
}

void TextFileWriter::Fail()
{
    const int error = errno;
    Discard();
    errno = error;
    RaiseLastInOutError();
}

void TextFileWriter::Discard()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
}
