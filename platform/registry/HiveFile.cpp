#include "platform/registry/HiveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(const std::string& path) { return fs::path(path).filename().string() + ".tmp-"; }

bool ReadAll(int fd, std::string& text)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            text.append(buffer, count);
    }
}

bool WriteAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t count = write(fd, text.data() + done, text.size() - done);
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
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool WriteTemporary(int fd, const std::string& text, mode_t mode)
{
    const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    return close(fd) == 0 && written;
}

} // namespace

HiveContents ReadHiveFile(const std::string& path)
{
    HiveContents contents;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            contents.state = HiveContents::State::Missing;
        return contents;
    }
    struct stat status;
    if (fstat(fd, &status) == 0 && ReadAll(fd, contents.text)) {
        contents.state = HiveContents::State::Read;
        contents.mode = status.st_mode & 07777;
    }
    close(fd);
    return contents;
}

bool ReplaceHiveFile(const std::string& path, const std::string& text, mode_t mode)
{
    const std::string folder = fs::path(path).parent_path().string();
    std::string temporary = folder + '/' + TemporaryPrefix(path) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!WriteTemporary(fd, text, mode) || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(folder);
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path(), error))
        if (entry.path().filename().string().starts_with(prefix))
            fs::remove(entry.path(), error);
}
