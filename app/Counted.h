#pragma once
// A count as a reader takes it in: 2,000.

#include <cstddef>
#include <string>

std::string Counted(size_t count);
