/*
 * Copies the built encoder into the test's own folder and lets the case fill the module's place
 * there, so the built tools stay as they are.
 */
#include "tests/tools/EncoderCopy.h"

#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

#include <filesystem>

namespace fs = std::filesystem;

void PrintTo(const ModuleCase& module, std::ostream* out) { *out << module.name; }

std::string CopyEncoderWithModule(TempDir& folder, const std::string& builtModule, const ModuleCase& module)
{
    const std::string encoder = folder.MakeDir("tools") + "/l3enc.exe";
    fs::copy_file(ToolPath("l3enc.exe"), encoder);
    // Normalised first, so that parent_path() names a real folder even if the relative path climbs
    // with "..".
    const fs::path modulePath =
        (fs::path(folder / "tools") / fs::relative(builtModule, SONVALE_TOOLS_DIR)).lexically_normal();
    fs::create_directories(modulePath.parent_path());
    module.place(modulePath);
    return encoder;
}
