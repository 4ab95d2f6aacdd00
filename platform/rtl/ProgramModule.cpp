#include "platform/rtl/ProgramModule.h"

#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"

#include <dlfcn.h>

namespace {

// The first path that names a file; the first path when none does, for the loader to name.
std::string ModulePath(std::initializer_list<const char*> pathsFromProgram)
{
    const std::string program = ProgramFolder();
    for (const char* path : pathsFromProgram) {
        if (FileExists(JoinFolder(program, path)))
            return JoinFolder(program, path);
    }
    return JoinFolder(program, *pathsFromProgram.begin());
}

} // namespace

const void* LoadProgramModule(std::initializer_list<const char*> pathsFromProgram, const char* entry,
                              std::string& failure)
{
    void* module = dlopen(ModulePath(pathsFromProgram).c_str(), RTLD_NOW | RTLD_LOCAL);
    const void* address = module ? dlsym(module, entry) : nullptr;
    if (!address)
        failure = dlerror();
    return address;
}
