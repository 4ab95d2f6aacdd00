#pragma once
// The hive's file on disk, replaced whole or not at all (an AtomicFile), so a crash leaves the
// old hive or the new one, never a part of either. A hive that is a symbolic link is read and
// replaced where the link leads, so the link stays.

#include <cstddef>
#include <string>

// No real hive comes near it; a bigger file is refused unread.
inline constexpr std::size_t MaxHiveSize = std::size_t(256) << 20;

struct HiveContents {
    enum class State { Read, Missing, Unreadable };
    State state = State::Unreadable;
    std::string file;    // the file that holds the hive: the path itself or the file its link names
    std::string problem; // why an unreadable hive cannot be read
    std::string bytes;
};

// Reads only a regular file, without blocking on a FIFO and without reading past MaxHiveSize.
HiveContents ReadHiveFile(const std::string& path);
// Replaces the hive's file, keeping its mode. Call under the hive's lock. 0, or the errno value
// of the call that failed.
int ReplaceHiveFile(const std::string& file, const std::string& bytes);
// Removes the temporary files of writers that died before their rename. Call under the lock.
void RemoveStaleTemporaries(const std::string& file);
