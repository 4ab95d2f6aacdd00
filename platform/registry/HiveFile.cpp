#include "platform/registry/HiveFile.h"

#include "platform/registry/HiveCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* TooLarge = "it is larger than 256 MB";

std::string TemporaryPrefix(const std::string& file) { return fs::path(file).filename().string() + ".tmp-"; }

void Unreadable(HiveContents& contents, std::string problem)
{
    contents.state = HiveContents::State::Unreadable;
    contents.problem = std::move(problem);
}

// The file's size is only a first guess: files in /proc tell none.
bool ReadUpTo(int fd, std::size_t sizeGuess, std::size_t limit, HiveContents& contents)
{
    // One byte more than the guess, so that the end shows without growing the buffer.
    std::size_t capacity = std::min(sizeGuess, limit) + 1;
    contents.buffer.reset(new char[capacity]);
    contents.size = 0;
    for (;;) {
        if (contents.size == capacity) {
            if (capacity > limit)
                return true;
            capacity = std::min(std::max<std::size_t>(2 * capacity, 65536), limit + 1);
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), contents.buffer.get(), contents.size);
            contents.buffer = std::move(grown);
        }
        const ssize_t count = read(fd, contents.buffer.get() + contents.size, capacity - contents.size);
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            contents.size += count;
    }
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = HiveSystemCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            done += count;
    }
    return true;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = HiveSystemCalls().fsync(fd) == 0;
    close(fd);
    return synced;
}

bool WriteTemporary(int fd, const std::string& bytes, mode_t mode)
{
    const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && HiveSystemCalls().fsync(fd) == 0;
    return close(fd) == 0 && written;
}

// The path itself, or the file that a symbolic link at the path names.
bool ResolveHiveFile(const std::string& path, HiveContents& contents)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
        contents.state = HiveContents::State::Missing;
        return false;
    }
    if (!S_ISLNK(status.st_mode))
        return true;
    char* target = realpath(path.c_str(), nullptr);
    if (!target) {
        Unreadable(contents, errno == ENOENT ? "it is a link to a missing file" : std::strerror(errno));
        return false;
    }
    contents.file = target;
    free(target);
    return true;
}

// Empty when the file may be read, otherwise why not.
std::string RefusalOf(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    if (std::size_t(status.st_size) > MaxHiveSize)
        return TooLarge;
    return {};
}

// Empty when the file was read, otherwise why not.
std::string ReadRegularFile(HiveContents& contents)
{
    struct stat status;
    if (stat(contents.file.c_str(), &status) != 0)
        return std::strerror(errno);
    if (std::string refusal = RefusalOf(status); !refusal.empty())
        return refusal;
    // Not blocking, so that a FIFO put in the file's place since the stat is refused at once.
    const int fd = open(contents.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    std::string problem = fstat(fd, &status) == 0 ? RefusalOf(status) : std::strerror(errno);
    if (problem.empty() && !ReadUpTo(fd, status.st_size, MaxHiveSize, contents))
        problem = std::strerror(errno);
    else if (problem.empty() && contents.size > MaxHiveSize)
        problem = TooLarge;
    contents.mode = status.st_mode & 07777;
    close(fd);
    return problem;
}

ssize_t SystemWrite(int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRename(const char* from, const char* to) { return ::rename(from, to); }

} // namespace

HiveCalls& HiveSystemCalls()
{
    static HiveCalls calls{SystemWrite, SystemFsync, SystemRename};
    return calls;
}

HiveContents ReadHiveFile(const std::string& path)
{
    HiveContents contents;
    contents.file = path;
    if (!ResolveHiveFile(path, contents))
        return contents;
    if (std::string problem = ReadRegularFile(contents); !problem.empty()) {
        contents.buffer.reset();
        contents.size = 0;
        Unreadable(contents, std::move(problem));
        return contents;
    }
    contents.state = HiveContents::State::Read;
    return contents;
}

bool ReplaceHiveFile(const std::string& file, const std::string& bytes, mode_t mode)
{
    const std::string folder = fs::path(file).parent_path().string();
    std::string temporary = folder + '/' + TemporaryPrefix(file) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!WriteTemporary(fd, bytes, mode) || HiveSystemCalls().rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(folder);
}

void RemoveStaleTemporaries(const std::string& file)
{
    const std::string prefix = TemporaryPrefix(file);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(file).parent_path(), error))
        if (entry.path().filename().string().starts_with(prefix))
            fs::remove(entry.path(), error);
}
