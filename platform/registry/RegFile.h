#pragma once
// A hive as its .reg text holds it: keys in file order, each with its values and the comment
// lines the user wrote between them. Names compare without regard to letter case, as the
// registry compares them, and keep the spelling they were given. Keys and values are indexed
// by name, so building or changing a hive of any size takes time linear in its size.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

class RegKey {
public:
    explicit RegKey(std::string name) : name_(std::move(name)) {}

    // The full path from the root: HKEY_LOCAL_MACHINE\SOFTWARE\...
    const std::string& name() const { return name_; }
    const std::vector<RegEntry>& entries() const { return entries_; }

    // Replaces the data and type of a value of that name, or adds the value at the end.
    void SetValue(RegValue value);
    // The value of that name; null when the key holds none.
    const RegValue* FindValue(std::string_view name) const;
    void AddComment(RegComment comment);

private:
    std::string name_;
    std::vector<RegEntry> entries_;
    std::unordered_map<std::string, std::size_t> values_; // folded name to entry
};

class RegFile {
public:
    std::vector<RegComment> preamble; // comment lines before the first key

    const std::vector<RegKey>& keys() const { return keys_; }
    RegKey* FindKey(std::string_view keyName);
    const RegKey* FindKey(std::string_view keyName) const;
    // The key of that name, added at the end when missing.
    RegKey& TakeKey(std::string_view keyName);
    // Adds the key and, before it, each missing parent below the root, each in its own section.
    void AddKey(std::string_view keyName);

private:
    std::vector<RegKey> keys_;
    std::unordered_map<std::string, std::size_t> index_; // folded name to key
};

// Letter case is folded in ASCII only, so that names compare the same in every locale.
bool SameRegName(std::string_view a, std::string_view b);
