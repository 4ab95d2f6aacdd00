#include "platform/registry/RegText.h"

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

void AppendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | code >> 6);
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | code >> 18);
        text += char(0x80 | (code >> 12 & 0x3F));
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& text)
{
    if (bytes.size() % 2 != 0)
        return false;
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const unsigned char first = bytes[i], second = bytes[i + 1];
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    text.clear();
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            AppendUtf8(text, unit);
            continue;
        }
        i += 2;
        if (i == bytes.size())
            return false;
        const char32_t low = unitAt(i);
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    }
    return true;
}

} // namespace

std::optional<std::string_view> HiveText(std::string_view bytes, std::string& converted)
{
    if (bytes.starts_with(Utf8Mark))
        return bytes.substr(Utf8Mark.size());
    const bool little = bytes.starts_with(Utf16LittleEndianMark);
    if (!little && !bytes.starts_with(Utf16BigEndianMark))
        return bytes;
    if (!Utf16ToUtf8(bytes.substr(2), !little, converted))
        return std::nullopt;
    return converted;
}
