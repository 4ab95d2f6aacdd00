#include "platform/rtl/FileMask.h"

#include <algorithm>
#include <fnmatch.h>

FileMask::FileMask(const std::string& mask)
{
    size_t start = 0;
    while (start <= mask.size()) {
        const size_t end = std::min(mask.find(';', start), mask.size());
        std::string pattern = mask.substr(start, end - start);
        matchesAll_ = matchesAll_ || pattern == "*.*";
        if (!pattern.empty())
            patterns_.push_back(std::move(pattern));
        start = end + 1;
    }
}

bool FileMask::Matches(const char* name) const
{
    return matchesAll_ || std::any_of(patterns_.begin(), patterns_.end(), [name](const std::string& pattern) {
               return fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
           });
}
