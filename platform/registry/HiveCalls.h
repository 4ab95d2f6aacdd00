#pragma once
// The system calls that store a new hive, reached through pointers so that a test can put a
// failing stand-in in their place and see what a failed write, flush or rename leaves behind.

#include <sys/types.h>

struct HiveCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use: the system's own unless a test replaced them.
HiveCalls& HiveSystemCalls();
