/*
 * Keeps one table of calls for the whole process and hands it out by reference, so a pointer
 * changed in it holds for later callers.
 */
#include "platform/rtl/ReplaceCalls.h"

#include <fcntl.h>
#include <cstdio>
#include <unistd.h>

namespace {

// open is variadic and does not fit the table's three-argument pointer; this gives it a fixed
// signature.
int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t SystemWrite(int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRename(const char* from, const char* to) { return ::rename(from, to); }

} // namespace

ReplaceCalls& ReplaceSystemCalls()
{
    static ReplaceCalls calls{SystemOpen, SystemWrite, SystemFsync, SystemRename};
    return calls;
}
