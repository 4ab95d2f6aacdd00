#include "platform/registry/RegText.h"

#include <charconv>
#include <cstring>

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

bool TakeChar(std::string_view& text, char c)
{
    if (text.empty() || text[0] != c)
        return false;
    text.remove_prefix(1);
    return true;
}

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes "text" with its \\ and \" escapes from the front of the line, into text unless it is
// null. The runs between escapes are found with memchr, each byte looked at once by each search,
// since this is most of what a read of a large hive does.
bool TakeQuoted(std::string_view& line, std::string* text)
{
    if (text)
        text->clear();
    if (!TakeChar(line, '"'))
        return false;
    std::size_t quote = line.find('"');
    while (quote != std::string_view::npos) {
        const std::size_t escape = line.substr(0, quote).find('\\');
        if (escape == std::string_view::npos) {
            if (text)
                text->append(line.data(), quote);
            line.remove_prefix(quote + 1);
            return true;
        }
        const char escaped = line[escape + 1];
        if (escaped != '\\' && escaped != '"')
            return false;
        if (text)
            text->append(line.data(), escape) += escaped;
        line.remove_prefix(escape + 2);
        quote = escape + 1 == quote ? line.find('"') : quote - (escape + 2);
    }
    return false;
}

std::optional<std::uint32_t> HexNumber(std::string_view digits, std::size_t maxDigits)
{
    std::uint32_t number = 0;
    const char* end = digits.data() + digits.size();
    if (digits.empty() || digits.size() > maxDigits || std::from_chars(digits.data(), end, number, 16).ptr != end)
        return std::nullopt;
    return number;
}

bool HexBytes(std::string_view list, std::string& bytes)
{
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto byte = HexNumber(list.substr(0, comma), 2);
        if (!byte || comma == list.size() - 1)
            return false;
        bytes += static_cast<char>(*byte);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return true;
}

bool DwordBytes(std::string_view digits, std::string& bytes)
{
    const auto number = HexNumber(digits, 8);
    if (!number)
        return false;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(*number >> (8 * i) & 0xff);
    return true;
}

// The data after '=': "text", dword:, hex: or hex(type):, with nothing after it.
bool ParseData(std::string_view data, RegValue& value, bool keepText)
{
    if (data.starts_with('"')) {
        value.type = RegString;
        return TakeQuoted(data, keepText ? &value.data : nullptr) && data.empty();
    }
    if (TakePrefix(data, "dword:")) {
        value.type = RegDword;
        return DwordBytes(data, value.data);
    }
    if (TakePrefix(data, "hex:")) {
        value.type = RegBinary;
        return HexBytes(data, value.data);
    }
    if (!TakePrefix(data, "hex("))
        return false;
    const auto close = data.find("):");
    const auto type = HexNumber(data.substr(0, close), 8);
    if (close == std::string_view::npos || !type)
        return false;
    value.type = *type;
    return HexBytes(data.substr(close + 2), value.data);
}

// What a reading of the text is told, line by line.
class RegSink {
public:
    virtual void Key(std::string_view name) = 0;
    virtual void Value(RegValue& value) = 0; // may take the value's bytes
    virtual void Comment(std::string_view line) = 0;
    // Whether Value wants the values of the section now read; when not, they are only checked.
    virtual bool WantsValues() const = 0;

protected:
    ~RegSink() = default;
};

// One pass over the text; the value and the joined lines reuse their buffers from line to line.
class Scanner {
public:
    Scanner(std::string_view text, RegSink& sink) : rest_(text), sink_(sink) {}
    bool Scan();

private:
    bool NextLine(std::string_view& line);
    bool ScanLine(std::string_view line);
    bool ScanKeyLine(std::string_view line);
    bool ScanValueLines(std::string_view line);
    std::string_view JoinContinuations(std::string_view data);

    std::string_view rest_;
    RegSink& sink_;
    bool inKey_ = false;
    RegValue value_;
    std::string joined_;
};

bool Scanner::NextLine(std::string_view& line)
{
    if (rest_.empty())
        return false;
    const void* end = std::memchr(rest_.data(), '\n', rest_.size());
    const std::size_t length = end ? static_cast<const char*>(end) - rest_.data() : rest_.size();
    line = rest_.substr(0, length);
    rest_.remove_prefix(end ? length + 1 : length);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return true;
}

bool Scanner::Scan()
{
    // An empty file, as a crash or a full disk can leave one, is a hive with no keys yet.
    if (rest_.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return true;
    std::string_view line;
    if (!NextLine(line) || line != RegHeader)
        return false;
    while (NextLine(line))
        if (!ScanLine(line))
            return false;
    return true;
}

bool Scanner::ScanLine(std::string_view line)
{
    if ((line.empty() || line[0] == ' ' || line[0] == '\t') && TrimLeft(line).empty())
        return true;
    if (line.starts_with(';')) {
        sink_.Comment(line);
        return true;
    }
    return line.starts_with('[') ? ScanKeyLine(line) : ScanValueLines(line);
}

bool Scanner::ScanKeyLine(std::string_view line)
{
    line = TrimRight(line);
    if (line.size() < 3 || !line.ends_with(']') || line[1] == '-')
        return false;
    inKey_ = true;
    sink_.Key(line.substr(1, line.size() - 2));
    return true;
}

bool Scanner::ScanValueLines(std::string_view line)
{
    if (!inKey_)
        return false;
    const bool wanted = sink_.WantsValues();
    value_.name.clear();
    value_.data.clear();
    if (!TakeChar(line, '@') && !TakeQuoted(line, wanted ? &value_.name : nullptr))
        return false;
    if (!TakeChar(line, '=') || !ParseData(JoinContinuations(line), value_, wanted))
        return false;
    if (wanted)
        sink_.Value(value_);
    return true;
}

// Hex data runs on over the following lines while a line ends in a backslash.
std::string_view Scanner::JoinContinuations(std::string_view data)
{
    data = TrimRight(data);
    if (!data.starts_with("hex") || !data.ends_with('\\'))
        return data;
    joined_.assign(data);
    std::string_view line;
    while (joined_.ends_with('\\') && NextLine(line)) {
        joined_.pop_back();
        joined_ += TrimRight(TrimLeft(line));
    }
    return joined_;
}

// Builds the hive. A key that appears twice is one key, as an import makes it.
class Builder : public RegSink {
public:
    void Key(std::string_view name) override { key_ = &file.TakeKey(name); }
    void Value(RegValue& value) override { key_->SetValue(std::move(value)); }
    void Comment(std::string_view line) override
    {
        RegComment comment{std::string(line)};
        if (key_)
            key_->AddComment(std::move(comment));
        else
            file.preamble.push_back(std::move(comment));
    }
    bool WantsValues() const override { return true; }

    RegFile file;

private:
    RegKey* key_ = nullptr;
};

// Finds what the builder would hold for one key and value: the last value of that name in any
// section of the key.
class Finder : public RegSink {
public:
    Finder(std::string_view keyName, std::optional<std::string_view> valueName)
        : keyName_(keyName), valueName_(valueName)
    {
    }

    void Key(std::string_view name) override
    {
        inKey_ = SameRegName(name, keyName_);
        found.keyFound = found.keyFound || inKey_;
    }
    void Value(RegValue& value) override
    {
        if (SameRegName(value.name, *valueName_))
            found.value = value;
    }
    void Comment(std::string_view) override {}
    bool WantsValues() const override { return inKey_ && valueName_; }

    RegLookup found;

private:
    std::string_view keyName_;
    std::optional<std::string_view> valueName_;
    bool inKey_ = false;
};

// Gathers the values of one key, from each section that names it.
class KeyGatherer : public RegSink {
public:
    explicit KeyGatherer(std::string_view keyName) : keyName_(keyName) {}

    void Key(std::string_view name) override
    {
        inKey_ = SameRegName(name, keyName_);
        found.keyFound = found.keyFound || inKey_;
    }
    void Value(RegValue& value) override { found.values.SetValue(std::move(value)); }
    void Comment(std::string_view) override {}
    bool WantsValues() const override { return inKey_; }

    RegKeyLookup found;

private:
    std::string_view keyName_;
    bool inKey_ = false;
};

} // namespace

std::optional<RegFile> ParseRegText(std::string_view text)
{
    Builder builder;
    if (!Scanner(text, builder).Scan())
        return std::nullopt;
    return std::move(builder.file);
}

std::optional<RegLookup> LookUpRegText(std::string_view text, std::string_view keyName,
                                       std::optional<std::string_view> valueName)
{
    Finder finder(keyName, valueName);
    if (!Scanner(text, finder).Scan())
        return std::nullopt;
    return std::move(finder.found);
}

std::optional<RegKeyLookup> LookUpRegKey(std::string_view text, std::string_view keyName)
{
    KeyGatherer gatherer(keyName);
    if (!Scanner(text, gatherer).Scan())
        return std::nullopt;
    return std::move(gatherer.found);
}
