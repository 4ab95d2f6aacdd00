/*
 * Writes the header, the preamble and then a section for each key, its entries in stored order. A
 * value's type and bytes choose between quoted text, dword and hex. All helpers append to one
 * string, so the wrapping of hex data measures a line from an offset into it.
 */
#include "platform/registry/RegText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t LineWidth = 80;

// Each backslash and quote gets a backslash before it; the runs between go in whole.
void AppendQuoted(std::string& text, std::string_view bytes)
{
    text += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\\' || bytes[i] == '"') {
            text.append(bytes.data() + run, i - run) += '\\';
            // The next run starts at the escaped character itself, which is thus copied with what
            // follows it.
            run = i;
        }
    text.append(bytes.data() + run, bytes.size() - run) += '"';
}

void AppendHexNumber(std::string& text, std::uint32_t number, const char* format)
{
    // Eight hex digits of a 32-bit number and the closing zero.
    char digits[9];
    const int length = std::snprintf(digits, sizeof digits, format, number);
    text.append(digits, length);
}

// Long data goes on continuation lines, as exports wrap it.
void AppendHexBytes(std::string& text, std::size_t lineStart, std::string_view data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            text += ',';
            // Room for the next byte, its comma and the backslash that continues the line.
            if (text.size() - lineStart + 4 > LineWidth) {
                text += "\\\n  ";
                // The two blanks count towards the width. A full continuation line holds 25 bytes:
                // 2 + 25 * 3 = 77 characters and the backslash, since 77 + 4 exceeds 80.
                lineStart = text.size() - 2;
            }
        }
        // Without the cast a byte of 0x80 or more could be sign-extended and print as eight
        // digits.
        AppendHexNumber(text, static_cast<unsigned char>(data[i]), "%02x");
    }
}

std::uint32_t DwordOf(std::string_view data)
{
    // Reads four bytes, so the caller checks the size first; 01 00 00 00 gives 1 on any machine.
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i)
        number |= std::uint32_t(static_cast<unsigned char>(data[i])) << (8 * i);
    return number;
}

void AppendValueLines(std::string& text, const RegValue& value)
{
    const std::size_t lineStart = text.size();
    // The name goes out quoted whatever it holds, so WriteString tests it before storing.
    if (value.name.empty())
        text += '@';
    else
        AppendQuoted(text, value.name);
    text += '=';
    // Text with a line end or zero byte falls through to hex(1):, and a dword that is not four
    // bytes long to hex(4):, so no byte is lost.
    if (value.type == RegString && FitsQuotedForm(value.data)) {
        AppendQuoted(text, value.data);
    } else if (value.type == RegDword && value.data.size() == 4) {
        text += "dword:";
        AppendHexNumber(text, DwordOf(value.data), "%08x");
    } else {
        if (value.type == RegBinary) {
            text += "hex:";
        } else {
            text += "hex(";
            AppendHexNumber(text, value.type, "%x");
            text += "):";
        }
        AppendHexBytes(text, lineStart, value.data);
    }
}

struct EntryLines {
    std::string& text;
    void operator()(const RegValue& value) const { AppendValueLines(text, value); }
    void operator()(const RegComment& comment) const { text += comment.line; }
};

} // namespace

bool FitsQuotedForm(std::string_view bytes)
{
    return std::ranges::none_of(bytes, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::string FormatRegText(const RegFile& file)
{
    std::string text = std::string(RegHeader) + "\n\n";
    for (const RegComment& comment : file.preamble)
        text += comment.line + '\n';
    if (!file.preamble.empty())
        text += '\n';
    for (const RegKey& key : file.keys()) {
        text += '[';
        text += key.name();
        text += "]\n";
        for (const RegEntry& entry : key.entries()) {
            std::visit(EntryLines{text}, entry);
            text += '\n';
        }
        text += '\n';
    }
    return text;
}
