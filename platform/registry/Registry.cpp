#include "platform/registry/Registry.h"

#include "platform/registry/HiveFile.h"
#include "platform/registry/HiveLock.h"
#include "platform/registry/RegText.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <sys/stat.h>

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

// Which file the path names and which version of it: a replacement is another file, an edit in
// place another size or time of change.
struct HiveVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec changed{};

    static HiveVersion Of(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return {};
        return {status.st_dev, status.st_ino, status.st_size, status.st_ctim};
    }
    bool operator==(const HiveVersion& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<RegFile> Parsed(const HiveContents& contents)
{
    const HiveTextOf hive(contents);
    return hive.text ? ParseRegText(*hive.text) : std::nullopt;
}

// The outcome of a change to the hive: done, or not, and then why where the system said why
// ("<file>: <reason>"); a hive whose text is at fault, or a key gone, gives no reason.
struct HiveChange {
    bool done = false;
    std::string problem;
};

HiveChange Failed(const std::string& file, const std::string& reason) { return {false, file + ": " + reason}; }

// The system's text for an errno value, as words inside a sentence: "permission denied".
std::string InWords(std::string reason)
{
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::string ReasonOf(int error) { return InWords(std::strerror(error)); }

int MakeHiveFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    return error.value();
}

// Applies the change to the hive as it is now, under the writers' lock, and stores the result.
// A missing hive counts as an empty one when mayCreate; one that cannot be read stays as it is.
HiveChange ChangeHive(const std::function<bool(RegFile&)>& change, bool mayCreate)
{
    const std::string path = TRegistry::HivePath();
    if (const int error = MakeHiveFolder(path))
        return Failed(path, ReasonOf(error));
    const HiveLock lock(path, HiveLock::Take::Waiting);
    if (!lock.held())
        return Failed(path, ReasonOf(lock.error()));
    const HiveContents contents = ReadHiveFile(path);
    RemoveStaleTemporaries(contents.file);
    if (contents.state == HiveContents::State::Unreadable)
        return Failed(contents.file, InWords(contents.problem));
    std::optional<RegFile> hive = Parsed(contents);
    if (contents.state == HiveContents::State::Missing && mayCreate)
        hive = RegFile();
    if (!hive || !change(*hive))
        return {};
    const std::string text = FormatRegText(*hive);
    if (text == contents.bytes)
        return {true, {}};
    if (const int error = ReplaceHiveFile(contents.file, text))
        return Failed(contents.file, ReasonOf(error));
    return {true, {}};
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

HiveChange CreateKey(const std::string& keyName)
{
    return ChangeHive(
        [&](RegFile& hive) {
            hive.AddKey(keyName);
            return true;
        },
        true);
}

using TextValues = std::span<const std::pair<std::string, std::string>>;

HiveChange StoreValues(const std::string& keyName, TextValues values)
{
    return ChangeHive(
        [&](RegFile& hive) {
            RegKey* key = hive.FindKey(keyName);
            if (key)
                for (const auto& [name, text] : values)
                    key->SetValue(RegValue{name, RegString, text});
            return key != nullptr;
        },
        false);
}

} // namespace

// The key's values as the hive held them when it was last read; nothing when it was not a hive.
struct TRegistry::KeyRead {
    HiveVersion version;
    std::string file; // the file that holds the hive
    bool missing = false;
    std::optional<RegKeyLookup> key;

    static KeyRead Of(const std::string& keyName)
    {
        const std::string path = TRegistry::HivePath();
        // The version before the bytes: a file changed in between is read again at the next use.
        KeyRead read{HiveVersion::Of(path), {}, false, std::nullopt};
        const HiveContents contents = ReadHiveFile(path);
        read.file = contents.file;
        read.missing = contents.state == HiveContents::State::Missing;
        const HiveTextOf hive(contents);
        if (hive.text)
            read.key = LookUpRegKey(*hive.text, keyName);
        return read;
    }
};

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() { CloseKey(); }

const TRegistry::KeyRead& TRegistry::KeyNow()
{
    if (!read_ || !(read_->version == HiveVersion::Of(HivePath())))
        read_ = std::make_unique<KeyRead>(KeyRead::Of(key_));
    return *read_;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    CloseKey();
    const std::string keyName = FullKeyName(key);
    if (!FitsQuotedForm(keyName))
        return false;
    read_ = std::make_unique<KeyRead>(KeyRead::Of(keyName));
    const std::optional<RegKeyLookup>& found = read_->key;
    if (found)
        RemoveStaleTemporariesWhenIdle(read_->file);
    open_ = found && found->keyFound;
    if (!open_ && canCreate && (found || read_->missing)) {
        const HiveChange created = CreateKey(keyName);
        open_ = created.done;
        problem_ = created.problem;
    }
    if (open_)
        key_ = keyName;
    return open_;
}

std::string TRegistry::ReadString(const std::string& name)
{
    if (!open_)
        return {};
    const std::optional<RegKeyLookup>& found = KeyNow().key;
    if (!found)
        throw ERegistryException("Failed to get data for '" + name + "'");
    const RegValue* value = found->values.FindValue(name);
    if (!value)
        return {};
    if (value->type != RegString)
        throw ERegistryException("Invalid data type for '" + name + "'");
    const std::string& data = value->data;
    return data.substr(0, data.find('\0'));
}

bool TRegistry::ValueExists(const std::string& name)
{
    if (!open_)
        return false;
    const std::optional<RegKeyLookup>& found = KeyNow().key;
    return found && found->values.FindValue(name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) { WriteStrings({{name, value}}); }

// The message says which file and why, where the system said why.
void TRegistry::WriteStrings(const std::vector<std::pair<std::string, std::string>>& values)
{
    if (values.empty())
        return;
    const auto unfit =
        std::find_if(values.begin(), values.end(), [](const auto& value) { return !FitsQuotedForm(value.first); });
    const TextValues storable(values.begin(), unfit);
    HiveChange stored{false, problem_};
    if (open_ && !storable.empty())
        stored = StoreValues(key_, storable);
    const std::string& failed = stored.done || storable.empty() ? unfit->first : storable.front().first;
    if (!stored.done || unfit != values.end())
        throw ERegistryException("Failed to set data for '" + failed + "'" +
                                 (stored.done || stored.problem.empty() ? "" : ".\n" + stored.problem));
}

void TRegistry::CloseKey()
{
    key_.clear();
    open_ = false;
    problem_.clear();
    read_.reset();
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
