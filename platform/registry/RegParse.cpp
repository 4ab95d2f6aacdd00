#include "platform/registry/RegText.h"

#include <charconv>
#include <vector>

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view TrimRight(std::string_view text)
{
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view TrimLeft(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Takes "text" with its \\ and \" escapes from the front of the line.
std::optional<std::string> TakeQuoted(std::string_view& line)
{
    if (!TakePrefix(line, "\""))
        return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            line.remove_prefix(i + 1);
            return text;
        }
        if (line[i] == '\\' && ++i < line.size() && line[i] != '\\' && line[i] != '"')
            return std::nullopt;
        if (i < line.size())
            text += line[i];
    }
    return std::nullopt;
}

std::optional<std::uint32_t> HexNumber(std::string_view digits, std::size_t maxDigits)
{
    std::uint32_t number = 0;
    const char* end = digits.data() + digits.size();
    if (digits.empty() || digits.size() > maxDigits || std::from_chars(digits.data(), end, number, 16).ptr != end)
        return std::nullopt;
    return number;
}

std::optional<std::string> HexBytes(std::string_view list)
{
    std::string bytes;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto byte = HexNumber(list.substr(0, comma), 2);
        if (!byte || comma == list.size() - 1)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return bytes;
}

std::optional<std::string> DwordBytes(std::string_view digits)
{
    const auto number = HexNumber(digits, 8);
    if (!number)
        return std::nullopt;
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(*number >> (8 * i) & 0xff);
    return bytes;
}

// The data after '=': "text", dword:, hex: or hex(type):, with nothing after it.
bool ParseData(std::string_view data, RegValue& value)
{
    std::optional<std::string> bytes;
    if (data.starts_with('"')) {
        value.type = RegString;
        bytes = TakeQuoted(data);
        if (!data.empty())
            return false;
    } else if (TakePrefix(data, "dword:")) {
        value.type = RegDword;
        bytes = DwordBytes(data);
    } else if (TakePrefix(data, "hex:")) {
        value.type = RegBinary;
        bytes = HexBytes(data);
    } else if (TakePrefix(data, "hex(")) {
        const auto close = data.find("):");
        const auto type = HexNumber(data.substr(0, close), 8);
        if (close == std::string_view::npos || !type)
            return false;
        value.type = *type;
        bytes = HexBytes(data.substr(close + 2));
    }
    if (bytes)
        value.data = std::move(*bytes);
    return bytes.has_value();
}

class Parser {
public:
    explicit Parser(std::string_view text) : lines_(SplitLines(text)) {}
    std::optional<RegFile> Parse();

private:
    bool ParseLine(std::string_view line);
    bool ParseKeyLine(std::string_view line);
    bool ParseValueLines(std::string_view line);
    std::string JoinContinuations(std::string_view data);

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    RegFile file_;
    RegKey* key_ = nullptr;
};

std::optional<RegFile> Parser::Parse()
{
    if (lines_.empty() || lines_[next_++] != RegHeader)
        return std::nullopt;
    while (next_ < lines_.size())
        if (!ParseLine(lines_[next_++]))
            return std::nullopt;
    return std::move(file_);
}

bool Parser::ParseLine(std::string_view line)
{
    if (TrimLeft(line).empty())
        return true;
    if (line.starts_with(';')) {
        RegComment comment{std::string(line)};
        if (key_)
            key_->entries.emplace_back(std::move(comment));
        else
            file_.preamble.push_back(std::move(comment));
        return true;
    }
    return line.starts_with('[') ? ParseKeyLine(line) : ParseValueLines(line);
}

// A key that appears twice is one key, as an import makes it.
bool Parser::ParseKeyLine(std::string_view line)
{
    line = TrimRight(line);
    if (line.size() < 3 || !line.ends_with(']') || line[1] == '-')
        return false;
    const std::string_view name = line.substr(1, line.size() - 2);
    key_ = file_.FindKey(name);
    if (!key_)
        key_ = &file_.keys.emplace_back(RegKey{std::string(name), {}});
    return true;
}

bool Parser::ParseValueLines(std::string_view line)
{
    RegValue value;
    if (!key_)
        return false;
    if (!TakePrefix(line, "@")) {
        auto name = TakeQuoted(line);
        if (!name)
            return false;
        value.name = std::move(*name);
    }
    if (!TakePrefix(line, "=") || !ParseData(JoinContinuations(line), value))
        return false;
    key_->SetValue(std::move(value));
    return true;
}

// Hex data runs on over the following lines while a line ends in a backslash.
std::string Parser::JoinContinuations(std::string_view data)
{
    std::string joined(TrimRight(data));
    while (joined.starts_with("hex") && joined.ends_with('\\') && next_ < lines_.size()) {
        joined.pop_back();
        joined += TrimRight(TrimLeft(lines_[next_++]));
    }
    return joined;
}

} // namespace

std::optional<RegFile> ParseRegText(std::string_view text) { return Parser(text).Parse(); }
