#pragma once
// What a fuzz target does when a property fails: says which, and aborts, so that libFuzzer keeps
// the input and a replay fails.

#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", property);
        std::abort();
    }
}
