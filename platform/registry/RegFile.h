#pragma once
// A hive as its .reg text holds it: keys in file order, each with its values and the comment
// lines the user wrote between them. Names compare without regard to letter case, as the
// registry compares them, and keep the spelling they were given.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

constexpr std::uint32_t RegString = 1;
constexpr std::uint32_t RegBinary = 3;
constexpr std::uint32_t RegDword = 4;

struct RegValue {
    std::string name; // empty for the key's default value
    std::uint32_t type = RegString;
    std::string data; // the stored bytes; a dword's four bytes lowest first
};

struct RegComment {
    std::string line; // with its leading ';'
};

using RegEntry = std::variant<RegValue, RegComment>;

struct RegKey {
    std::string name; // the full path from the root: HKEY_LOCAL_MACHINE\SOFTWARE\...
    std::vector<RegEntry> entries;

    RegValue* FindValue(std::string_view valueName);
    const RegValue* FindValue(std::string_view valueName) const;
    // Replaces the data and type of a value of that name, or adds the value at the end.
    void SetValue(RegValue value);
};

struct RegFile {
    std::vector<RegComment> preamble; // comment lines before the first key
    std::vector<RegKey> keys;

    RegKey* FindKey(std::string_view keyName);
    const RegKey* FindKey(std::string_view keyName) const;
    // Adds the key and, before it, each missing parent below the root, each in its own section.
    void AddKey(std::string_view keyName);
};

bool SameRegName(std::string_view a, std::string_view b);
