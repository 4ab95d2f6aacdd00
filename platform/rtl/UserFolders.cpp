/*
 * Finds the user's folders from environment variables, falling back to the password database for
 * the home and to folders below the home for the others.
 */
#include "platform/rtl/UserFolders.h"

#include "platform/rtl/FolderPath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value fails too: its first character is the terminating null.
    return value && *value == '/' ? value : nullptr;
}

} // namespace

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    // getpwuid returns null when the user has no entry.
    return user && user->pw_dir ? user->pw_dir : "/";
}

std::string ConfigFolder()
{
    const char* config = AbsoluteVariable("XDG_CONFIG_HOME");
    return config ? config : JoinFolder(HomeFolder(), ".config");
}

std::string RuntimeFolder()
{
    if (const char* runtime = AbsoluteVariable("XDG_RUNTIME_DIR"))
        return runtime;
    const char* cache = AbsoluteVariable("XDG_CACHE_HOME");
    return cache ? cache : JoinFolder(HomeFolder(), ".cache");
}
