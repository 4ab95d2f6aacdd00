#include "platform/registry/RegText.h"

#include <cstdio>

namespace {

constexpr std::size_t LineWidth = 80;

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string HexNumber(std::uint32_t number, const char* format)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, format, number);
    return digits;
}

// Long data goes on continuation lines, as exports wrap it.
std::string HexBytes(std::string line, std::string_view data)
{
    std::string text;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            line += ',';
            // Room for the next byte, its comma and the backslash that continues the line.
            if (line.size() + 4 > LineWidth) {
                text += line + "\\\n";
                line = "  ";
            }
        }
        line += HexNumber(static_cast<unsigned char>(data[i]), "%02x");
    }
    return text + line;
}

std::uint32_t DwordOf(std::string_view data)
{
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i)
        number |= std::uint32_t(static_cast<unsigned char>(data[i])) << (8 * i);
    return number;
}

std::string ValueLines(const RegValue& value)
{
    const std::string head = (value.name.empty() ? "@" : Quoted(value.name)) + '=';
    if (value.type == RegString && FitsQuotedForm(value.data))
        return head + Quoted(value.data);
    if (value.type == RegDword && value.data.size() == 4)
        return head + "dword:" + HexNumber(DwordOf(value.data), "%08x");
    if (value.type == RegBinary)
        return HexBytes(head + "hex:", value.data);
    return HexBytes(head + "hex(" + HexNumber(value.type, "%x") + "):", value.data);
}

struct EntryLines {
    std::string operator()(const RegValue& value) const { return ValueLines(value); }
    std::string operator()(const RegComment& comment) const { return comment.line; }
};

} // namespace

bool FitsQuotedForm(std::string_view bytes) { return bytes.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string FormatRegText(const RegFile& file)
{
    std::string text = std::string(RegHeader) + "\n\n";
    for (const RegComment& comment : file.preamble)
        text += comment.line + '\n';
    if (!file.preamble.empty())
        text += '\n';
    for (const RegKey& key : file.keys) {
        text += '[' + key.name + "]\n";
        for (const RegEntry& entry : key.entries)
            text += std::visit(EntryLines{}, entry) + '\n';
        text += '\n';
    }
    return text;
}
