/*
 * Looks up the user's folders in the environment first and falls back when a variable is unset or
 * empty.
 */
#include "platform/rtl/UserFolders.h"

#include "platform/rtl/FolderPath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "/";
}

std::string ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty value fails the slash test too.
    return config && *config == '/' ? config : JoinFolder(HomeFolder(), ".config");
}
