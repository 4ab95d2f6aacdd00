/*
 * Splits a filter text at its bars and pairs the parts, description first.
 */
#include "platform/vcl/FilterText.h"

#include <algorithm>

namespace {

std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('|', start), text.size());
        parts.push_back(text.substr(start, end - start));
        // After the last part this passes the end of the text, which ends the loop.
        start = end + 1;
    }
    return parts;
}

} // namespace

std::vector<TFilterEntry> ParseFilter(const std::string& filter)
{
    const std::vector<std::string> parts = SplitAtBars(filter);
    std::vector<TFilterEntry> entries;
    // "A|*.a|B" gives {"A", "*.a"} and {"B", ""}.
    for (size_t i = 0; i < parts.size(); i += 2)
        entries.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : ""});
    return entries;
}
