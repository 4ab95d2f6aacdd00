#pragma once
// The .reg export text of a hive: the header line, then each key as a [section] with its
// values as "name"="text", dword:, hex: and hex(type): lines, and ';' comment lines.
// Read with LF or CRLF line ends, written with LF.

#include "platform/registry/RegFile.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view RegHeader = "Windows Registry Editor Version 5.00";

// Nothing when the text is not a hive: a wrong header, an unknown line, a broken quote.
std::optional<RegFile> ParseRegText(std::string_view text);
std::string FormatRegText(const RegFile& file);

// Whether the bytes can stand between quotes; line ends and zero bytes cannot.
bool FitsQuotedForm(std::string_view bytes);
