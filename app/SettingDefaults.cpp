/*
 * Finds the value of a setting, looking for a default on the machine at each call when the key
 * holds none. ReadSetting sends the tool settings to OwnToolsFolder and the music setting to
 * MusicFolder; both try their candidates in a fixed order and take the first folder that exists.
 */
#include "app/SettingDefaults.h"

#include "platform/registry/Registry.h"
#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/UserFolders.h"

#include <cstdlib>
#include <fstream>

namespace {

// XDG_MUSIC_DIR="$HOME/Music" in user-dirs.dirs: a quoted path, absolute or below $HOME.
std::string MusicFolderOfUserDirs()
{
    const std::string prefix = "XDG_MUSIC_DIR=\"";
    std::ifstream file(JoinFolder(ConfigFolder(), "user-dirs.dirs"));
    std::string folder;
    for (std::string line; std::getline(file, line);) {
        // The size test refuses a line of just the 15 characters of the prefix: its last quote is
        // the opening one, and 15 - 15 - 1 would wrap round. The loop runs on after a match, so
        // the last matching line wins.
        if (line.starts_with(prefix) && line.size() > prefix.size() && line.back() == '"')
            folder = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    }
    // Drops the five characters of "$HOME" and keeps the rest, so "$HOME/Music" gives the home
    // folder and "/Music".
    if (folder.starts_with("$HOME"))
        folder = HomeFolder() + folder.substr(5);
    return folder;
}

bool IsFolder(const std::string& folder) { return folder.starts_with('/') && DirectoryExists(folder); }

} // namespace

std::string OwnToolsFolder()
{
    const std::string program = ProgramFolder();
    if (program.empty())
        return {};
    for (const char* tools : {SONVALE_INSTALLED_TOOLS, "../tools"}) {
        const std::string folder = JoinFolder(program, tools);
        if (DirectoryExists(folder))
            return WithTrailingSeparator(FullFolderPath(folder));
    }
    return {};
}

std::string MusicFolder()
{
    const char* music = std::getenv("XDG_MUSIC_DIR");
    // An unset variable becomes empty text, which IsFolder refuses, so the file's folder is tried
    // next.
    for (const std::string& folder : {std::string(music ? music : ""), MusicFolderOfUserDirs()}) {
        if (IsFolder(folder))
            return WithTrailingSeparator(folder);
    }
    if (const std::string folder = JoinFolder(HomeFolder(), "Music"); DirectoryExists(folder))
        return WithTrailingSeparator(folder);
    return WithTrailingSeparator(HomeFolder());
}

std::string ReadSetting(TRegistry& Reg, const std::string& name)
{
    // Presence decides, not content: a stored value is returned as it is, even when empty.
    if (Reg.ValueExists(name))
        return Reg.ReadString(name);
    if (name == "location" || name == "locenc")
        return OwnToolsFolder();
    if (name == "encdir")
        return MusicFolder();
    return {};
}
