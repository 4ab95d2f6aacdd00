#pragma once
// A copy of the encoder in a folder of the test's own, with what stands at the place where the
// copy looks for one of its modules: nothing, a file that is no library, or another module.

#include <functional>
#include <ostream>
#include <string>

class TempDir;

struct ModuleCase {
    std::string name;
    std::function<void(const std::string& modulePath)> place;
    std::string reason; // part of the loader's reason, which the encoder's line says
};

void PrintTo(const ModuleCase& module, std::ostream* out);

// The copy's path, folder/tools/l3enc.exe; module's place, found as the built one is found
// beside the built encoder, holds what module places there.
std::string CopyEncoderWithModule(TempDir& folder, const std::string& builtModule, const ModuleCase& module);
