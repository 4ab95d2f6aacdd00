/*
 * Groups a count's decimal digits in threes, counting from the right.
 */
#include "app/Counted.h"

std::string Counted(size_t count)
{
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // 1234567 gets commas at i = 1 and 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}
