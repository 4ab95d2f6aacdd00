#pragma once
// The hive's file on disk. A replacement is written beside it and renamed over it, so a crash
// leaves the old hive or the new one, never a part of either.

#include <string>
#include <sys/types.h>

struct HiveContents {
    enum class State { Read, Missing, Unreadable };
    State state = State::Unreadable;
    std::string text;
    mode_t mode = 0600;
};

HiveContents ReadHiveFile(const std::string& path);
// Writes a temporary file in the hive's folder, flushes it to disk, renames it over the hive
// and flushes the folder. Call under the hive's lock.
bool ReplaceHiveFile(const std::string& path, const std::string& text, mode_t mode);
// Removes the temporary files of writers that died before their rename. Call under the lock.
void RemoveStaleTemporaries(const std::string& path);
