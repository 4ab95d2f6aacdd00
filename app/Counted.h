#pragma once
// Counts in the program's messages.

#include <cstddef>
#include <string>

// A count as a reader takes it in: 2,000.
inline std::string Counted(std::size_t count)
{
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}
