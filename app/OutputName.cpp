#include "app/OutputName.h"

#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <numeric>
#include <vector>

namespace {

// The C library's converter refuses what is not UTF-8: stray continuation bytes, overlong
// forms, surrogates, values past U+10FFFF and a sequence cut short.
bool IsUtf8(std::string bytes)
{
    const iconv_t converter = ::iconv_open("UTF-32LE", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    bool valid = true;
    while (valid && inLeft > 0) {
        char buffer[256];
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        valid = ::iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) || errno == E2BIG;
    }
    ::iconv_close(converter);
    return valid;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The name's characters, each as its bytes: UTF-8 characters when the name is valid UTF-8,
// else single bytes.
std::vector<std::string> Characters(const std::string& name)
{
    const bool utf8 = IsUtf8(name);
    std::vector<std::string> characters;
    for (const char byte : name) {
        if (utf8 && IsContinuation(byte))
            characters.back() += byte;
        else
            characters.emplace_back(1, byte);
    }
    return characters;
}

// The item's last "/" and what follows it, up to the first dot after it, eight characters at
// most in all; an item without a "/" is taken as if it began with one.
std::vector<std::string> NamePart(const std::string& item)
{
    std::vector<std::string> name = Characters("/" + FileNameOf(item));
    const auto dot = std::ranges::find(name, std::string("."));
    name.erase(name.begin() + std::min<std::ptrdiff_t>(dot - name.begin(), 8), name.end());
    return name;
}

std::string Joined(const std::vector<std::string>& characters)
{
    return std::accumulate(characters.begin(), characters.end(), std::string());
}

std::string Digit(int d) { return std::string(1, static_cast<char>('0' + d)); }

} // namespace

std::optional<std::string> FreeOutputPath(const std::string& outputFolder, const std::string& item)
{
    std::vector<std::string> name = NamePart(item);
    const size_t last = name.size() - 1;
    const int numbers = name.size() >= 3 ? 100 : name.size() == 2 ? 10 : 0;
    // Not JoinFolder: the name part brings its own "/", so a stored folder's doubled one is kept as built.
    for (int N = 0; FileExists(outputFolder + Joined(name) + ".mp3"); ++N) {
        if (N == numbers)
            return std::nullopt;
        if (N >= 10)
            name[last - 1] = Digit(N / 10);
        name[last] = Digit(N % 10);
    }
    return outputFolder + Joined(name) + ".mp3";
}
