/*
 * Adds a run's place in its batch to the file name, or leaves the name as it is unless both
 * variables parse and fit together.
 */
#include "tools/l3enc/BatchPosition.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::optional<unsigned> Count(const char* variable)
{
    const char* text = std::getenv(variable);
    if (!text)
        return std::nullopt;
    const char* end = text + std::strlen(text);
    unsigned count = 0;
    const auto [stop, error] = std::from_chars(text, end, count);
    // Overflow sets error, and trailing text as in "3x" leaves stop short of end; both give
    // nothing.
    if (error != std::errc() || stop != end || stop == text)
        return std::nullopt;
    return count;
}

} // namespace

std::string NameInBatch(const std::string& name)
{
    const std::optional<unsigned> item = Count("SONVALE_BATCH_ITEM");
    const std::optional<unsigned> size = Count("SONVALE_BATCH_SIZE");
    // Item 21 of 20 gives the plain name.
    if (!item || !size || *item < 1 || *item > *size)
        return name;
    return name + " (" + std::to_string(*item) + " of " + std::to_string(*size) + ")";
}
