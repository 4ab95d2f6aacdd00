#pragma once
// Starting a program that is sent SIGTERM as soon as the thread that started it ends.

#include <sys/types.h>

// As posix_spawn: 0 with the child's pid, or the error of the start or of the exec. The program
// starts with every signal at its default and none blocked, in a session of its own when
// newSession is set, with only descriptors 0 to 2 of this process.
int SpawnEndingWithParent(pid_t& pid, const char* program, char* const* argv, char* const* envp, bool newSession);
