#include "platform/rtl/ListFile.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/FolderPath.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view ByteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view ExtendedHeader = "#EXTM3U";
constexpr std::string_view PlsHeader = "[playlist]";
constexpr std::string_view PlsFileKey = "file";
constexpr std::string_view FileScheme = "file://";
constexpr std::string_view LocalHost = "localhost";

// Whether text begins with start, in any letter case; start is in lower case.
bool StartsWithInAnyCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) { return a == AsciiLower(b); });
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A URL: a scheme by the URI syntax (a letter, then letters, digits, "+", "-" and "."), then
// "://". A bare "name:" is not taken for one, so that a file "Artist: Title.mp3" or a Windows
// path "C:\x.mp3" stays a name.
bool IsUrl(std::string_view entry)
{
    if (entry.empty() || !IsLetter(entry[0]))
        return false;
    const auto schemeEnd = std::find_if_not(entry.begin() + 1, entry.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
    });
    return std::string_view(schemeEnd, entry.end()).starts_with("://");
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    const char lower = AsciiLower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The text with each "%" and two hex digits made the byte they give; a "%" without them stays.
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low < 0) {
            decoded += text[i];
            continue;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// The path a file URL names on this machine: "file:///path" or "file://localhost/path", decoded.
// Nothing for a file on another host, for a path no file can have (a NUL in it), or for one that
// no list file can hold (a CR ends its line there, a Ctrl+Z the file): such a URL stays a URL.
std::optional<std::string> LocalPathOfFileUrl(std::string_view entry)
{
    if (!StartsWithInAnyCase(entry, FileScheme))
        return std::nullopt;
    std::string_view rest = entry.substr(FileScheme.size());
    if (StartsWithInAnyCase(rest, LocalHost) && rest.substr(LocalHost.size()).starts_with('/'))
        rest.remove_prefix(LocalHost.size());
    if (!rest.starts_with('/'))
        return std::nullopt;
    std::string path = PercentDecoded(rest);
    if (path.find_first_of(std::string_view("\0\r\x1a", 3)) != std::string::npos)
        return std::nullopt;
    return path;
}

bool IsPlsHeader(std::string_view line)
{
    return line.size() == PlsHeader.size() && StartsWithInAnyCase(line, PlsHeader);
}

// The n of a PLS "File<n>=" line (the key in any letter case); nothing for any other line.
std::optional<unsigned long> PlsFileNumber(std::string_view line)
{
    const size_t equals = line.find('=');
    if (!StartsWithInAnyCase(line, PlsFileKey) || equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = line.substr(PlsFileKey.size(), equals - PlsFileKey.size());
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

} // namespace

ListFileReader::ListFileReader(const std::string& path) : file_(path), folder_(FullFolderPath(FolderOf(path))) {}

// Reads ahead past what is no item, so that the end shows before a last directive is read as one.
bool ListFileReader::Eof()
{
    if (!formRead_)
        ReadForm();
    while (!next_) {
        std::optional<std::string> entry = NextEntry();
        if (!entry)
            break;
        next_ = ItemOf(std::move(*entry));
    }
    return !next_;
}

std::string ListFileReader::ReadItem()
{
    Eof();
    return std::exchange(next_, std::nullopt).value_or(std::string());
}

// The first line says which form the file has; in a plain list it is the first entry.
void ListFileReader::ReadForm()
{
    formRead_ = true;
    if (file_.Eof())
        return;
    std::string line = file_.ReadLine();
    if (line.starts_with(ByteOrderMark))
        line.erase(0, ByteOrderMark.size());
    if (IsPlsHeader(line)) {
        form_ = Form::Pls;
        ReadPlsEntries();
        return;
    }
    if (line.starts_with(ExtendedHeader))
        form_ = Form::Extended;
    firstLine_ = std::move(line);
}

// The entries of a PLS playlist are numbered and may stand in any order: all are read, then given
// in the order of their numbers (in the file's order where two have the same).
void ListFileReader::ReadPlsEntries()
{
    std::vector<std::pair<unsigned long, std::string>> numbered;
    while (!file_.Eof()) {
        std::string line = file_.ReadLine();
        if (const std::optional<unsigned long> number = PlsFileNumber(line))
            numbered.emplace_back(*number, line.substr(line.find('=') + 1));
    }
    std::ranges::stable_sort(numbered, {}, &std::pair<unsigned long, std::string>::first);
    plsEntries_.reserve(numbered.size());
    for (auto entry = numbered.rbegin(); entry != numbered.rend(); ++entry)
        plsEntries_.push_back(std::move(entry->second));
}

// The next entry in the file's form: the next line that is no directive, or the next PLS entry.
std::optional<std::string> ListFileReader::NextEntry()
{
    if (form_ == Form::Pls) {
        if (plsEntries_.empty())
            return std::nullopt;
        std::string entry = std::move(plsEntries_.back());
        plsEntries_.pop_back();
        return entry;
    }
    for (;;) {
        std::optional<std::string> line = std::exchange(firstLine_, std::nullopt);
        if (!line && file_.Eof())
            return std::nullopt;
        if (!line)
            line = file_.ReadLine();
        if (form_ != Form::Extended || !line->starts_with('#'))
            return line;
    }
}

// What an entry names: an empty one nothing, a full path itself; a relative one the file from
// the list's folder, so that it names the same file wherever the list is read.
std::string ListFileReader::ItemOf(std::string entry) const
{
    if (entry.empty() || entry.starts_with('/'))
        return entry;
    if (std::optional<std::string> path = LocalPathOfFileUrl(entry))
        return std::move(*path);
    if (IsUrl(entry))
        return entry;
    if (!file_.lfEndsLines())
        std::ranges::replace(entry, '\\', '/');
    return JoinFolder(folder_, entry);
}
