#pragma once
// Byte text compared and ordered without regard to letter case, by Qt's case folding of the
// UTF-8 it holds. Bytes that are not UTF-8 have no letter case: they only equal themselves.

#include <string>
#include <string_view>
#include <vector>

bool SameTextIgnoringCase(std::string_view a, std::string_view b);
void SortIgnoringCase(std::vector<std::string>& names);
