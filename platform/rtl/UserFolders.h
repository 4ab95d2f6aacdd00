#pragma once
// The user's own folders, as the environment and the password database name them.

#include <string>

// $HOME, else the password database's home of the user, else "/".
std::string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config: the base directory rules ignore a relative path as they
// ignore an unset one.
std::string ConfigFolder();
// Where the user's short-lived files go: $XDG_RUNTIME_DIR, else $XDG_CACHE_HOME, else ~/.cache
// (relative paths ignored, as above).
std::string RuntimeFolder();
