#pragma once
// Our own modules: parts of a program built as a library of their own, which the program loads
// only when it first needs them, so that it starts without the libraries they bring. A program
// finds one by its path from its own folder, which the build gives as installed and as built.

#include <initializer_list>
#include <string>

// Loads the module at the first of the paths that names a file and gives the address it exports
// under the entry's name; null, with the loader's reason in failure, when the module is not
// there, does not load or has no such entry. A module stays loaded until the program ends.
const void* LoadProgramModule(std::initializer_list<const char*> pathsFromProgram, const char* entry,
                              std::string& failure);
