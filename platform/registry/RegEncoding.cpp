#include "platform/registry/RegText.h"

#include <iconv.h>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

// False for text that is not UTF-16: an odd length, a surrogate without its other half.
bool Utf16ToUtf8(std::string_view bytes, const char* encoding, std::string& text)
{
    const iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == iconv_t(-1))
        return false;
    // Two bytes give at most three, and a surrogate pair's four give four.
    text.resize(bytes.size() / 2 * 3);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = text.data();
    std::size_t outLeft = text.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != std::size_t(-1) && inLeft == 0;
    iconv_close(converter);
    text.resize(text.size() - outLeft);
    return converted;
}

} // namespace

std::optional<std::string_view> HiveText(std::string_view bytes, std::string& converted)
{
    if (bytes.starts_with(Utf8Mark))
        return bytes.substr(Utf8Mark.size());
    const bool little = bytes.starts_with(Utf16LittleEndianMark);
    if (!little && !bytes.starts_with(Utf16BigEndianMark))
        return bytes;
    if (!Utf16ToUtf8(bytes.substr(2), little ? "UTF-16LE" : "UTF-16BE", converted))
        return std::nullopt;
    return converted;
}
