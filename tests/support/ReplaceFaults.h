#pragma once
// Failing stand-ins for the calls that replace a file (platform/rtl/ReplaceCalls.h), and a look
// from outside at a replacement in progress.

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

inline int NoUnnamedFiles(const char* path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

inline ssize_t DiskFull(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}

// Writes part of the bytes, then finds the disk full.
inline ssize_t DiskFullAfterPart(int fd, const void* bytes, size_t count)
{
    static bool partWritten = false;
    partWritten = !partWritten;
    return partWritten ? ::write(fd, bytes, count / 2) : DiskFull(fd, bytes, count);
}

inline int FlushFails(int)
{
    errno = EIO;
    return -1;
}

inline int RenameFails(const char*, const char*)
{
    errno = EIO;
    return -1;
}

// The size of the unnamed file that the process holds in the folder: a replacement it has not
// yet linked into place. Nothing when it holds none; stop the process first for a sure answer.
inline std::optional<std::uintmax_t> UnnamedFileSize(pid_t process, const std::string& folder)
{
    std::error_code ignored;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(process) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, ignored)) {
        const std::string file = std::filesystem::read_symlink(entry.path(), ignored).string();
        if (file.starts_with(folder + "/") && file.ends_with(" (deleted)"))
            return std::filesystem::file_size(entry.path(), ignored);
    }
    return std::nullopt;
}
