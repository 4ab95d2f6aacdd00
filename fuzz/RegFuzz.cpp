// The .reg reader and writer. Each input is read twice:
//   as a hive file: when it reads, writing what was read and reading that again gives the same
//   values, and a look-up of each value finds what the whole read found;
//   as a list of writes (key, value name, type, data; any bytes): the writer's text reads back
//   with the same values and writes again to the same text.
// Names that TRegistry refuses (line ends, zero bytes) are left out, as it leaves them out.

#include "FuzzCheck.h"
#include "platform/registry/RegText.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::string_view Root = "HKEY_LOCAL_MACHINE\\";

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return rest_.empty(); }
    std::uint8_t Byte()
    {
        if (rest_.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(rest_[0]);
        rest_.remove_prefix(1);
        return byte;
    }
    // A length byte and that many bytes.
    std::string Piece()
    {
        const std::string_view piece = rest_.substr(0, Byte());
        rest_.remove_prefix(piece.size());
        return std::string(piece);
    }
    std::uint32_t Number()
    {
        std::uint32_t number = 0;
        for (int i = 0; i < 4; ++i)
            number |= std::uint32_t(Byte()) << (8 * i);
        return number;
    }

private:
    std::string_view rest_;
};

bool SameValue(const RegValue* a, const RegValue* b) { return a && b && a->type == b->type && a->data == b->data; }

// The key's value of that name, found the plain way.
const RegValue* ValueOf(const RegKey& key, std::string_view name)
{
    for (const RegEntry& entry : key.entries())
        if (const auto* value = std::get_if<RegValue>(&entry); value && SameRegName(value->name, name))
            return value;
    return nullptr;
}

bool SameValues(const RegFile& a, const RegFile& b)
{
    if (a.keys().size() != b.keys().size())
        return false;
    for (const RegKey& key : a.keys()) {
        const RegKey* other = b.FindKey(key.name());
        if (!other)
            return false;
        for (const RegEntry& entry : key.entries())
            if (const auto* value = std::get_if<RegValue>(&entry);
                value && !SameValue(value, ValueOf(*other, value->name)))
                return false;
    }
    return true;
}

bool LookUpsFindWhatTheReadFound(std::string_view text, const RegFile& file)
{
    for (const RegKey& key : file.keys())
        for (const RegEntry& entry : key.entries())
            if (const auto* value = std::get_if<RegValue>(&entry)) {
                const auto found = LookUpRegText(text, key.name(), value->name);
                if (!found || !found->keyFound || !SameValue(value, found->value ? &*found->value : nullptr))
                    return false;
            }
    return true;
}

void ReadAsAHive(std::string_view bytes)
{
    std::string converted;
    const auto text = HiveText(bytes, converted);
    if (!text)
        return;
    const auto file = ParseRegText(*text);
    Require(file.has_value() == LookUpRegText(*text, "HKEY_LOCAL_MACHINE", "a").has_value(),
            "the look-up and the read agree on what is a hive");
    if (!file)
        return;
    Require(LookUpsFindWhatTheReadFound(*text, *file), "a look-up finds what the read found");
    const auto again = ParseRegText(FormatRegText(*file));
    Require(again.has_value(), "what was read writes as a hive");
    Require(SameValues(*file, *again), "what was read reads again with the same values");
}

std::uint32_t TypeOf(std::uint8_t choice, Bytes& in)
{
    switch (choice % 4) {
    case 0: return RegString;
    case 1: return RegBinary;
    case 2: return RegDword;
    default: return in.Number();
    }
}

void ReadAsWrites(Bytes in)
{
    RegFile file;
    while (!in.empty()) {
        const std::uint8_t choice = in.Byte();
        const std::string key = std::string(Root) + in.Piece();
        RegValue value{in.Piece(), 0, in.Piece()};
        value.type = TypeOf(choice, in);
        if (!FitsQuotedForm(key) || !FitsQuotedForm(value.name))
            continue;
        file.AddKey(key);
        if (RegKey* written = file.FindKey(key))
            written->SetValue(std::move(value));
    }
    const std::string text = FormatRegText(file);
    const auto again = ParseRegText(text);
    Require(again.has_value(), "what was written reads");
    Require(SameValues(file, *again), "what was written reads with the same values");
    Require(LookUpsFindWhatTheReadFound(text, file), "a look-up finds what was written");
    Require(FormatRegText(*again) == text, "what was written writes again to the same text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAsAHive(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadAsWrites(Bytes(data, size));
    return 0;
}
