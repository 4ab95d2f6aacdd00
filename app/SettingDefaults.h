#pragma once
// The folders the program uses while the user has stored none: the tools that were installed or
// built with it, and the user's music folder, so PLAY and Encode work at a first start. They are
// never written into the user's settings; what Options OK stores wins.

#include <string>

class TRegistry;

// The value as stored, or, when the key does not hold it, the machine's default: the folder of
// our own tools for "location" and "locenc", the user's music folder for "encdir", else empty.
std::string ReadSetting(TRegistry& Reg, const std::string& name);

// The folder of the tools beside this program, with a trailing separator: libexec/sonvale of its
// installation prefix for an installed copy, the build's tools folder for a built one (the
// program and the tests alike sit one folder below the build's top); empty when neither is there.
std::string OwnToolsFolder();

// The user's music folder, with a trailing separator: XDG_MUSIC_DIR from the environment or the
// user-dirs.dirs file when it names a folder, else ~/Music when it exists, else the home folder.
std::string MusicFolder();
