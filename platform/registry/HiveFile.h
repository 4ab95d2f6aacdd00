#pragma once
// The hive's file on disk. A replacement is written beside it and renamed over it, so a crash
// leaves the old hive or the new one, never a part of either. A hive that is a symbolic link
// is read and replaced where the link leads, so the link stays.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// No real hive comes near it; a bigger file is refused unread.
inline constexpr std::size_t MaxHiveSize = std::size_t(256) << 20;

struct HiveContents {
    enum class State { Read, Missing, Unreadable };
    State state = State::Unreadable;
    std::string file;    // the file that holds the hive: the path itself or the file its link names
    std::string problem; // why an unreadable hive cannot be read
    mode_t mode = 0600;

    std::string_view bytes() const { return {buffer.get(), size}; }
    // Not a string: a string's bytes would be cleared before the file's bytes are read into them.
    std::unique_ptr<char[]> buffer;
    std::size_t size = 0;
};

// Reads only a regular file, without blocking on a FIFO and without reading past MaxHiveSize.
HiveContents ReadHiveFile(const std::string& path);
// Writes a temporary file in the folder of the hive's file, flushes it to disk, renames it over
// that file and flushes the folder. Call under the hive's lock.
bool ReplaceHiveFile(const std::string& file, const std::string& bytes, mode_t mode);
// Removes the temporary files of writers that died before their rename. Call under the lock.
void RemoveStaleTemporaries(const std::string& file);
