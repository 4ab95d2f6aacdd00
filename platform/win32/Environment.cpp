/*
 * Packs the strings of environ into one heap block, measuring first and copying second.
 */
#include "platform/win32/Environment.h"

#include <cstring>

extern char** environ;

char* GetEnvironmentStringsA()
{
    // Counts the closing null: "A=1" and "B=22" need 1 + 4 + 5 = 10 bytes.
    size_t size = 1;
    for (char** entry = environ; *entry; ++entry)
        size += std::strlen(*entry) + 1;
    char* block = new char[size];
    char* at = block;
    for (char** entry = environ; *entry; ++entry)
        at = std::strcpy(at, *entry) + std::strlen(*entry) + 1;
    *at = '\0';
    return block;
}

void FreeEnvironmentStringsA(char* block) { delete[] block; }
