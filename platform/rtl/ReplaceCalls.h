#pragma once
// The system calls that replace a file, reached through pointers so that a test can put a
// failing stand-in in their place and see what a failed open, write, flush or rename leaves.

#include <sys/types.h>

struct ReplaceCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use: the system's own unless a test replaced them.
ReplaceCalls& ReplaceSystemCalls();
