#pragma once
// The .reg export text of a hive: the header line, then each key as a [section] with its
// values as "name"="text", dword:, hex: and hex(type): lines, and ';' comment lines.
// Read with LF or CRLF line ends, written with LF. Reading takes time linear in the text.

#include "platform/registry/RegFile.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view RegHeader = "Windows Registry Editor Version 5.00";

// Nothing when the text is not a hive: a wrong header, an unknown line, a broken quote.
std::optional<RegFile> ParseRegText(std::string_view text);
std::string FormatRegText(const RegFile& file);

// What one look-up in a hive's text found, without building the hive.
struct RegLookup {
    bool keyFound = false;
    std::optional<RegValue> value; // when a value name was asked for and the key holds it
};
// Nothing when the text is not a hive, as for ParseRegText.
std::optional<RegLookup> LookUpRegText(std::string_view text, std::string_view keyName,
                                       std::optional<std::string_view> valueName);

// The values of one key, gathered in one look-up; a value given twice has its last data.
struct RegKeyLookup {
    bool keyFound = false;
    RegKey values{""};
};
// Nothing when the text is not a hive, as for ParseRegText.
std::optional<RegKeyLookup> LookUpRegKey(std::string_view text, std::string_view keyName);

// Whether the bytes can stand between quotes; line ends and zero bytes cannot.
bool FitsQuotedForm(std::string_view bytes);

// The text of a hive file's bytes: UTF-8 as it is, after a UTF-8 byte-order mark, or converted
// from UTF-16 with its byte-order mark (as regedit exports it) into converted. Nothing when
// UTF-16 text is broken.
std::optional<std::string_view> HiveText(std::string_view bytes, std::string& converted);
