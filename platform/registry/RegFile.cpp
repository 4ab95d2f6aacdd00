#include "platform/registry/RegFile.h"

#include <algorithm>
#include <strings.h>
#include <utility>

bool SameRegName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

const RegValue* RegKey::FindValue(std::string_view valueName) const
{
    for (const RegEntry& entry : entries)
        if (const auto* value = std::get_if<RegValue>(&entry); value && SameRegName(value->name, valueName))
            return value;
    return nullptr;
}

RegValue* RegKey::FindValue(std::string_view valueName)
{
    return const_cast<RegValue*>(std::as_const(*this).FindValue(valueName));
}

void RegKey::SetValue(RegValue value)
{
    if (RegValue* existing = FindValue(value.name)) {
        existing->type = value.type;
        existing->data = std::move(value.data);
    } else {
        entries.emplace_back(std::move(value));
    }
}

const RegKey* RegFile::FindKey(std::string_view keyName) const
{
    const auto found = std::ranges::find_if(keys, [&](const RegKey& key) { return SameRegName(key.name, keyName); });
    return found == keys.end() ? nullptr : &*found;
}

RegKey* RegFile::FindKey(std::string_view keyName)
{
    return const_cast<RegKey*>(std::as_const(*this).FindKey(keyName));
}

void RegFile::AddKey(std::string_view keyName)
{
    // The first part names the root, which always exists and gets no section of its own.
    std::size_t end = keyName.find('\\');
    while (end != std::string_view::npos) {
        end = keyName.find('\\', end + 1);
        const std::string_view key = keyName.substr(0, end);
        if (!FindKey(key))
            keys.push_back({std::string(key), {}});
    }
}
