#include "platform/rtl/FileMask.h"

#include "platform/rtl/AsciiCase.h"

#include <algorithm>
#include <fnmatch.h>
#include <optional>
#include <string_view>

namespace {

// "*" and a plain ASCII ending such as ".mp3": the common mask, which a comparison of the name's
// ending settles without fnmatch's conversion of every name to wide characters.
bool IsStarAndEnding(const std::string& pattern)
{
    return pattern.size() > 1 && pattern.front() == '*' && std::all_of(pattern.begin() + 1, pattern.end(), [](char c) {
               return IsAscii(c) && c != '*' && c != '?' && c != '[' && c != '\\';
           });
}

// Whether an ASCII name ends with ending, ignoring case; nullopt for a name that is not ASCII,
// whose letters only fnmatch folds.
std::optional<bool> EndsWithIgnoringCase(std::string_view name, std::string_view ending)
{
    if (!std::all_of(name.begin(), name.end(), IsAscii))
        return std::nullopt;
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

} // namespace

FileMask::FileMask(const std::string& mask)
{
    size_t start = 0;
    while (start <= mask.size()) {
        const size_t end = std::min(mask.find(';', start), mask.size());
        std::string pattern = mask.substr(start, end - start);
        matchesAll_ = matchesAll_ || pattern == "*.*";
        if (!pattern.empty()) {
            const bool starAndEnding = IsStarAndEnding(pattern);
            patterns_.push_back({std::move(pattern), starAndEnding});
        }
        start = end + 1;
    }
}

bool FileMask::Matches(const char* name) const
{
    return matchesAll_ || std::any_of(patterns_.begin(), patterns_.end(), [name](const Pattern& pattern) {
               if (pattern.starAndEnding) {
                   if (const std::optional<bool> ends =
                           EndsWithIgnoringCase(name, std::string_view(pattern.text).substr(1)))
                       return *ends;
               }
               return fnmatch(pattern.text.c_str(), name, FNM_CASEFOLD) == 0;
           });
}
