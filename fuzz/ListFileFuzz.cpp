// The list file. Each input is a list file as it may lie on disk: loading it gives the items
// the reading rules give, saving those items writes each with CR LF, and loading what saving
// wrote gives the same items.

#include "FuzzCheck.h"
#include "platform/rtl/TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// The reading rules, as plainly as they can be written.
Items ItemsByTheRules(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1a'));
    Items items;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            line += bytes[i];
            continue;
        }
        items.push_back(line);
        line.clear();
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    if (!line.empty())
        items.push_back(line);
    return items;
}

// One file for the whole run, in the temporary folder.
const std::string& ListFile()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/sonvale-fuzz-XXXXXX";
        close(mkstemp(pattern.data()));
        std::atexit([] { unlink(ListFile().c_str()); });
        return pattern;
    }();
    return path;
}

Items Load()
{
    Items items;
    TextFileReader F(ListFile());
    while (!F.Eof())
        items.push_back(F.ReadLine());
    F.Close();
    return items;
}

void Save(const Items& items)
{
    TextFileWriter F(ListFile());
    for (const std::string& item : items)
        F.WriteLine(item);
    F.Close();
}

std::string FileBytes()
{
    std::ifstream in(ListFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(ListFile(), std::ios::binary | std::ios::trunc) << bytes;
    const Items loaded = Load();
    Require(loaded == ItemsByTheRules(bytes), "loading gives the items of the reading rules");

    Save(loaded);
    std::string written;
    for (const std::string& item : loaded)
        written += item + "\r\n";
    Require(FileBytes() == written, "saving writes each item with CR LF");
    Require(Load() == loaded, "loading what saving wrote gives the same items");
    return 0;
}
