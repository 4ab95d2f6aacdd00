#include "tools/l3enc/EncodeError.h"

#include <cstring>

EncodeError ErrnoError(const std::string& text, const std::string& path, int error)
{
    return EncodeError(text + ": " + path + " (" + std::strerror(error) + ")");
}
