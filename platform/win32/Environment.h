#pragma once
// The process's environment as a block: "NAME=value" strings, each ending in a null, and one
// more null after the last; the form CreateProcessA takes for a started program's environment.

// A copy of the process's environment block, to be given back to FreeEnvironmentStringsA.
char* GetEnvironmentStringsA();
void FreeEnvironmentStringsA(char* block);
