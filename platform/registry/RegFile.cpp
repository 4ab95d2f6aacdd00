/*
 * Keeps keys and values in vectors in the order they came, with maps from the lower-cased name to
 * a position. Nothing is erased, so a stored position stays right as the vectors grow, but a
 * pointer or reference to a key or value may dangle once another is added.
 */
#include "platform/registry/RegFile.h"

#include "platform/rtl/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace {

std::string Folded(std::string_view name)
{
    std::string folded(name);
    std::ranges::transform(folded, folded.begin(), AsciiLower);
    return folded;
}

} // namespace

bool SameRegName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

void RegKey::SetValue(RegValue value)
{
    // Comments take positions too: after one value and one comment, a new name is mapped to 2.
    const auto [found, added] = values_.try_emplace(Folded(value.name), entries_.size());
    if (added) {
        entries_.emplace_back(std::move(value));
        return;
    }
    // The entry keeps its place and first spelling: setting PATH after Path changes only type and
    // data.
    RegValue& existing = std::get<RegValue>(entries_[found->second]);
    existing.type = value.type;
    existing.data = std::move(value.data);
}

const RegValue* RegKey::FindValue(std::string_view name) const
{
    const auto found = values_.find(Folded(name));
    return found == values_.end() ? nullptr : &std::get<RegValue>(entries_[found->second]);
}

void RegKey::AddComment(RegComment comment) { entries_.emplace_back(std::move(comment)); }

const RegKey* RegFile::FindKey(std::string_view keyName) const
{
    const auto found = index_.find(Folded(keyName));
    return found == index_.end() ? nullptr : &keys_[found->second];
}

RegKey* RegFile::FindKey(std::string_view keyName)
{
    return const_cast<RegKey*>(std::as_const(*this).FindKey(keyName));
}

RegKey& RegFile::TakeKey(std::string_view keyName)
{
    const auto [found, added] = index_.try_emplace(Folded(keyName), keys_.size());
    if (added)
        keys_.emplace_back(std::string(keyName));
    return keys_[found->second];
}

void RegFile::AddKey(std::string_view keyName)
{
    // The first part names the root, which always exists and gets no section of its own.
    std::size_t end = keyName.find('\\');
    // For A\B\C this takes A\B, then the whole name, where find gives npos and ends the loop. A
    // name without a backslash adds nothing.
    while (end != std::string_view::npos) {
        end = keyName.find('\\', end + 1);
        TakeKey(keyName.substr(0, end));
    }
}
