#pragma once
// The registry: keys and string values under HKEY_LOCAL_MACHINE, kept in the hive file
// $XDG_CONFIG_HOME/sonvale/HKEY_LOCAL_MACHINE.reg (~/.config/... when unset), in the .reg
// export text format. An open key reads the file once and reads it again only when it has been
// replaced or changed since, so every value read still sees the file as it is now.

#include "platform/rtl/Exception.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The hive is there but cannot be read: not a regular file, too large, not a hive.
class ERegistryHiveError : public ERegistryException {
public:
    using ERegistryException::ERegistryException;
};

class TRegistry {
public:
    TRegistry();
    ~TRegistry(); // closes the key
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens a key below HKEY_LOCAL_MACHINE, such as "SOFTWARE\\Olven\\sonvale", creating it and
    // its parents when canCreate. False when the hive cannot be created or does not parse.
    bool OpenKey(const std::string& key, bool canCreate);
    // The value's text; empty when the value is missing or the key is not open. Raises
    // "Invalid data type for '%s'" for a value that is not a string, and "Failed to get data
    // for '%s'" when the hive cannot be read again.
    std::string ReadString(const std::string& name);
    // Whether the key holds the value, of any type; false when the key is not open.
    bool ValueExists(const std::string& name);
    // Creates or replaces the value as a string; raises "Failed to set data for '%s'", followed,
    // where the system said why, by a line with the file and the reason ("...: permission denied").
    void WriteString(const std::string& name, const std::string& value);
    // The same for several values in one replacement of the file, in their order: as many
    // writes one after another would, but locked, written and flushed once. A failure of the
    // file stores none of them and names the first; a name that cannot be stored is named
    // after the values before it are stored.
    void WriteStrings(const std::vector<std::pair<std::string, std::string>>& values);
    void CloseKey();

    static std::string HivePath();
    // Raises ERegistryHiveError, naming the hive's path and why, when the hive is there but
    // cannot be read; such a hive is never written, so every access fails until it is mended.
    static void CheckHive();

private:
    struct KeyRead;
    const KeyRead& KeyNow();

    std::string key_;
    bool open_ = false;
    std::string problem_;           // why the key could not be made, for the error of a write
    std::unique_ptr<KeyRead> read_; // the open key's values as last read
};
