// The list file. Each input is a list file as it may lie on disk: loading it gives the items
// the reading rules give, saving those items writes each with CR LF, and loading what saving
// wrote gives the same items.

#include "FuzzCheck.h"
#include "platform/rtl/ListFile.h"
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

// The reading rules, as plainly as they can be written: a CR ends a line, with the LF after it;
// where the text holds no CR LF a LF ends a line too; Ctrl+Z ends the text. In a text that
// begins with "#EXTM3U" a line beginning with "#" is no item; a relative item is a name in the
// list's folder.
Items ItemsByTheRules(std::string_view bytes, const std::string& folder)
{
    bytes = bytes.substr(0, bytes.find('\x1a'));
    const bool lfEndsLines = bytes.find("\r\n") == std::string_view::npos;
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && (bytes[i] != '\n' || !lfEndsLines)) {
            line += bytes[i];
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    if (!line.empty())
        lines.push_back(line);
    const bool extended = bytes.starts_with("#EXTM3U");
    Items items;
    for (const std::string& each : lines)
        if (!extended || !each.starts_with('#'))
            items.push_back(each.empty() || each.starts_with('/') ? each : folder + "/" + each);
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
    ListFileReader F(ListFile());
    while (!F.Eof())
        items.push_back(F.ReadItem());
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
    const std::string folder = ListFile().substr(0, ListFile().rfind('/'));
    Require(loaded == ItemsByTheRules(bytes, folder), "loading gives the items of the reading rules");

    Save(loaded);
    std::string written;
    for (const std::string& item : loaded)
        written += item + "\r\n";
    Require(FileBytes() == written, "saving writes each item with CR LF");
    Require(Load() == loaded, "loading what saving wrote gives the same items");
    return 0;
}
