#pragma once
// What a handle stands for: a started process, or its (only) thread. Only the process handle
// has to see that the process is reaped.

#include <sys/types.h>

struct KernelObject {
    virtual ~KernelObject() = default;
};

struct ProcessObject : KernelObject {
    explicit ProcessObject(pid_t id) : pid(id) {}
    ~ProcessObject() override;
    pid_t pid;
    bool reaped = false;
    int status = 0; // as waitpid gave it, once reaped
};

struct ThreadObject : KernelObject {};
