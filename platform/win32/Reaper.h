#pragma once
// Reaping of started processes that nobody waits for.

#include <sys/types.h>

// Reaps the child process pid as soon as it ends (at once when it has ended already).
void ReapWhenEnded(pid_t pid);
