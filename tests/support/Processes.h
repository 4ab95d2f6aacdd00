#pragma once
// The processes running now, as /proc shows them: for finding what a test started and left.

#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessEntry {
    pid_t pid;
    pid_t parent;
    pid_t group;
    std::string name;
    bool ended; // a zombie, waiting for its parent to reap it
};

std::vector<ProcessEntry> Processes();
