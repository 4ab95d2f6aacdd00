// The list file. Each input is a list file as it may lie on disk: loading it gives the items
// the reading rules give, saving those items writes each with CR LF, and loading what saving
// wrote gives the same items.

#include "FuzzCheck.h"
#include "platform/rtl/ListFile.h"
#include "platform/rtl/TextFile.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Items = std::vector<std::string>;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A URL's scheme: a letter, then letters, digits, "+", "-" and ".", then "://".
bool IsUrl(const std::string& entry)
{
    std::size_t i = 0;
    while (i < entry.size() && (std::isalpha(static_cast<unsigned char>(entry[i])) ||
                                (i > 0 && (std::isdigit(static_cast<unsigned char>(entry[i])) || entry[i] == '+' ||
                                           entry[i] == '-' || entry[i] == '.'))))
        ++i;
    return i > 0 && entry.compare(i, 3, "://") == 0;
}

// What a line's entry names: itself when empty, a full path or a URL; the decoded path of a
// file URL on this machine, unless it holds a NUL, a CR or a Ctrl+Z; else the name in the list's
// folder, backslashes as "/" where the text holds CR LF.
std::string Named(std::string entry, const std::string& folder, bool crLf)
{
    if (entry.empty() || entry[0] == '/')
        return entry;
    if (Lower(entry).starts_with("file://")) {
        std::string rest = entry.substr(7);
        if (Lower(rest).starts_with("localhost/"))
            rest = rest.substr(9);
        if (rest.starts_with('/')) {
            std::string path;
            for (std::size_t i = 0; i < rest.size(); ++i) {
                if (rest[i] == '%' && i + 2 < rest.size() && IsHex(rest[i + 1]) && IsHex(rest[i + 2])) {
                    path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    path += rest[i];
                }
            }
            if (path.find('\0') == std::string::npos && path.find('\r') == std::string::npos &&
                path.find('\x1a') == std::string::npos)
                return path;
        }
    }
    if (IsUrl(entry))
        return entry;
    if (crLf)
        for (char& c : entry)
            if (c == '\\')
                c = '/';
    return folder + "/" + entry;
}

// The n of a "File<n>=" line, any letter case; none for another line or an n past unsigned long.
std::optional<unsigned long> FileNumber(const std::string& line)
{
    const std::size_t equals = line.find('=');
    if (!Lower(line).starts_with("file") || equals == std::string::npos || equals == 4)
        return std::nullopt;
    unsigned long n = 0;
    for (std::size_t i = 4; i < equals; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])) || __builtin_mul_overflow(n, 10ul, &n) ||
            __builtin_add_overflow(n, static_cast<unsigned long>(line[i] - '0'), &n))
            return std::nullopt;
    }
    return n;
}

// The reading rules, as plainly as they can be written: a CR ends a line, with the LF after it;
// where the text holds no CR LF a LF ends a line too; Ctrl+Z ends the text; a byte-order mark
// before the first line is none of it. A text whose first line is "[playlist]" (any case) holds
// the entries of its "File<n>=" lines in the order of n; in a text that begins with "#EXTM3U" a
// line beginning with "#" is no entry; in any other every line is one.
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
    if (!lines.empty() && lines[0].starts_with("\xef\xbb\xbf"))
        lines[0].erase(0, 3);
    std::vector<std::string> entries;
    if (!lines.empty() && Lower(lines[0]) == "[playlist]") {
        std::multimap<unsigned long, std::string> numbered; // equal numbers in the text's order
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (const auto n = FileNumber(lines[i]))
                numbered.emplace(*n, lines[i].substr(lines[i].find('=') + 1));
        for (const auto& [n, entry] : numbered)
            entries.push_back(entry);
    } else {
        const bool extended = !lines.empty() && lines[0].starts_with("#EXTM3U");
        for (const std::string& each : lines)
            if (!extended || !each.starts_with('#'))
                entries.push_back(each);
    }
    Items items;
    for (const std::string& entry : entries)
        items.push_back(Named(entry, folder, !lfEndsLines));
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
