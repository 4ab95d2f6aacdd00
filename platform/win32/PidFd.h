#pragma once
// A descriptor that becomes readable when a process ends. Called through syscall: this C
// library's header declares pidfd_open without C linkage.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

inline int OpenPidFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
