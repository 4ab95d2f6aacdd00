/*
 * Serves keys and string values from a hive file that is read afresh at each access. Look-ups scan
 * the text without building the hive, while changes go through ChangeHive, which parses, edits and
 * formats the whole of it under the writers' lock. An open key is only its full name and a flag,
 * so each read or write finds it again by name, and OpenKey must succeed before WriteString can.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/HiveFile.h"
#include "platform/registry/HiveLock.h"
#include "platform/registry/RegText.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/UserFolders.h"

#include <filesystem>
#include <functional>

namespace {

std::string FullKeyName(const std::string& key)
{
    // One leading backslash is dropped, so \SOFTWARE and SOFTWARE name the same key.
    const std::string below = key.starts_with('\\') ? key.substr(1) : key;
    return below.empty() ? "HKEY_LOCAL_MACHINE" : "HKEY_LOCAL_MACHINE\\" + below;
}

// The hive file's text, as UTF-8.
class HiveTextOf {
public:
    // The text may view contents.bytes or converted_, so contents must outlive this object.
    explicit HiveTextOf(const HiveContents& contents)
    {
        if (contents.state == HiveContents::State::Read)
            text = HiveText(contents.bytes, converted_);
    }

    std::optional<std::string_view> text; // nothing when unread or broken UTF-16

private:
    std::string converted_;
};

std::optional<RegLookup> LookUp(const HiveContents& contents, const std::string& keyName,
                                std::optional<std::string_view> valueName)
{
    const HiveTextOf hive(contents);
    return hive.text ? LookUpRegText(*hive.text, keyName, valueName) : std::nullopt;
}

std::optional<RegFile> Parsed(const HiveContents& contents)
{
    const HiveTextOf hive(contents);
    return hive.text ? ParseRegText(*hive.text) : std::nullopt;
}

bool MakeHiveFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    return !error;
}

// Applies the change to the hive as it is now, under the writers' lock, and stores the result.
// A missing hive counts as an empty one when mayCreate; one that cannot be read stays as it is.
bool ChangeHive(const std::function<bool(RegFile&)>& change, bool mayCreate)
{
    const std::string path = TRegistry::HivePath();
    // The lock file lies in this folder, so the folder has to exist before the lock is taken.
    if (!MakeHiveFolder(path))
        return false;
    const HiveLock lock(path, HiveLock::Take::Waiting);
    if (!lock.held())
        return false;
    // Read only once the lock is held: a hive read earlier could miss another writer's change, and
    // storing it would undo that change.
    const HiveContents contents = ReadHiveFile(path);
    RemoveStaleTemporaries(contents.file);
    std::optional<RegFile> hive = Parsed(contents);
    if (contents.state == HiveContents::State::Missing && mayCreate)
        hive = RegFile();
    if (!hive || !change(*hive))
        return false;
    const std::string text = FormatRegText(*hive);
    // An unchanged hive is not written again. The raw bytes are compared, so one in UTF-16 or with
    // CRLF line ends is rewritten as UTF-8 with LF even when the change altered nothing.
    return text == contents.bytes || ReplaceHiveFile(contents.file, text);
}

// The temporary files of a writer that died go at the next access, unless one is writing now.
void RemoveStaleTemporariesWhenIdle(const std::string& file)
{
    // IfIdle neither waits for a writer nor makes the lock file, so opening a key is not held up
    // here.
    const HiveLock lock(TRegistry::HivePath(), HiveLock::Take::IfIdle);
    if (lock.held())
        RemoveStaleTemporaries(file);
}

bool CreateKey(const std::string& keyName)
{
    return ChangeHive([&](RegFile& hive) { hive.AddKey(keyName); return true; }, true);
}

bool StoreValue(const std::string& keyName, RegValue value)
{
    return ChangeHive([&](RegFile& hive) {
        // A key that has gone since OpenKey is not made again; the change fails and nothing is
        // stored.
        RegKey* key = hive.FindKey(keyName);
        if (key)
            key->SetValue(std::move(value));
        return key != nullptr;
    }, false);
}

} // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    // Closing first means a failed open does not leave the earlier key open.
    CloseKey();
    const std::string keyName = FullKeyName(key);
    if (!FitsQuotedForm(keyName))
        return false;
    const HiveContents contents = ReadHiveFile(HivePath());
    const std::optional<RegLookup> found = LookUp(contents, keyName, std::nullopt);
    if (found)
        RemoveStaleTemporariesWhenIdle(contents.file);
    // A hive that is there but does not parse is not creatable, which keeps its contents from
    // being replaced by an empty hive.
    const bool creatable = found || contents.state == HiveContents::State::Missing;
    open_ = (found && found->keyFound) || (canCreate && creatable && CreateKey(keyName));
    if (open_)
        key_ = keyName;
    return open_;
}

std::string TRegistry::ReadString(const std::string& name)
{
    if (!open_)
        return {};
    const std::optional<RegLookup> found = LookUp(ReadHiveFile(HivePath()), key_, name);
    // No result means the hive was missing or unreadable; a missing key or value still gives a
    // result, without a value.
    if (!found)
        throw ERegistryException("Failed to get data for '" + name + "'");
    if (!found->value)
        return {};
    if (found->value->type != RegString)
        throw ERegistryException("Invalid data type for '" + name + "'");
    const std::string& data = found->value->data;
    // Text ends at the first zero byte: hex(1):61,00,62 reads as "a".
    return data.substr(0, data.find('\0'));
}

bool TRegistry::ValueExists(const std::string& name)
{
    if (!open_)
        return false;
    // An unreadable hive gives false here, where ReadString raises.
    const std::optional<RegLookup> found = LookUp(ReadHiveFile(HivePath()), key_, name);
    return found && found->value;
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    // Only the name is tested, since a value that does not fit between quotes is stored as hex.
    if (!open_ || !FitsQuotedForm(name) || !StoreValue(key_, RegValue{name, RegString, value}))
        throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::CloseKey()
{
    key_.clear();
    open_ = false;
}

std::string TRegistry::HivePath() { return JoinFolder(ConfigFolder(), "sonvale/HKEY_LOCAL_MACHINE.reg"); }

void TRegistry::CheckHive()
{
    const HiveContents contents = ReadHiveFile(HivePath());
    std::string problem = contents.problem;
    if (contents.state == HiveContents::State::Read) {
        // The look-up asks for no value; it serves to run every line through the parser's checks.
        const HiveTextOf hive(contents);
        if (!hive.text)
            problem = "it is not valid UTF-16 text";
        else if (!LookUpRegText(*hive.text, {}, std::nullopt))
            problem = "it is not in the registry export format";
    }
    if (!problem.empty())
        throw ERegistryHiveError("Cannot read the settings file '" + HivePath() + "': " + problem);
}
