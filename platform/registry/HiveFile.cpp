#include "platform/registry/HiveFile.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/FollowLinks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* TooLarge = "it is larger than 256 MB";
constexpr std::size_t SmallestRead = 4096;
constexpr std::size_t LargestRead = 1 << 20;

void Unreadable(HiveContents& contents, std::string problem)
{
    contents.state = HiveContents::State::Unreadable;
    contents.problem = std::move(problem);
}

// The file's size is only a first guess (files in /proc tell none), so the bytes grow as they
// come. At most one byte past the limit is kept, so that a larger file shows. The reads go
// through a chunk that stays in the cache, which is faster than reading into the bytes' own
// fresh pages after clearing them.
bool ReadUpTo(int fd, std::size_t sizeGuess, std::size_t limit, std::string& bytes)
{
    bytes.reserve(std::min(sizeGuess, limit) + 1);
    std::vector<char> chunk(std::clamp(sizeGuess + 1, SmallestRead, LargestRead));
    while (bytes.size() <= limit) {
        const ssize_t count = read(fd, chunk.data(), std::min(chunk.size(), limit + 1 - bytes.size()));
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return true;
}

// The path itself, or the file that a symbolic link at the path names.
bool ResolveHiveFile(const std::string& path, HiveContents& contents)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
        contents.state = HiveContents::State::Missing;
        return false;
    }
    try {
        contents.file = FollowLinks(path);
    } catch (const std::system_error& error) {
        Unreadable(contents, std::strerror(error.code().value()));
        return false;
    }
    if (lstat(contents.file.c_str(), &status) != 0) {
        Unreadable(contents, errno == ENOENT ? "it is a link to a missing file" : std::strerror(errno));
        return false;
    }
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
    if (problem.empty() && !ReadUpTo(fd, status.st_size, MaxHiveSize, contents.bytes))
        problem = std::strerror(errno);
    else if (problem.empty() && contents.bytes.size() > MaxHiveSize)
        problem = TooLarge;
    close(fd);
    return problem;
}

} // namespace

HiveContents ReadHiveFile(const std::string& path)
{
    HiveContents contents;
    contents.file = path;
    if (!ResolveHiveFile(path, contents))
        return contents;
    if (std::string problem = ReadRegularFile(contents); !problem.empty()) {
        contents.bytes.clear();
        Unreadable(contents, std::move(problem));
        return contents;
    }
    contents.state = HiveContents::State::Read;
    return contents;
}

int ReplaceHiveFile(const std::string& file, const std::string& bytes)
{
    try {
        AtomicFile hive(file);
        hive.Write(bytes.data(), bytes.size());
        hive.Commit();
        return 0;
    } catch (const std::system_error& error) {
        return error.code().value();
    }
}

void RemoveStaleTemporaries(const std::string& file)
{
    const std::string prefix = AtomicFile::TemporaryPrefix(file);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(file), error))
        if (entry.path().filename().string().starts_with(prefix))
            fs::remove(entry.path(), error);
}
