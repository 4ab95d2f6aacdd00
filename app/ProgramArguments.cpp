/*
 * Reads the command line from left to right into a TCommandLine. Help, version and an unknown
 * option end the reading at once with a status, and the files gathered so far are dropped.
 * Otherwise the status stays empty and the caller gets the full paths in the order typed.
 */
#include "app/ProgramArguments.h"

#include "sonvale/Version.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

const char* const Help =
    "Usage: sonvale [OPTION]... [FILE|LIST]...\n"
    "Collects audio files into a list, then plays them or encodes WAVE, AIFF, FLAC,\n"
    "Ogg Vorbis and Opus files to MP3.\n"
    "The settings are kept in $XDG_CONFIG_HOME/sonvale/HKEY_LOCAL_MACHINE.reg.\n"
    "\n"
    "The window starts with each FILE in the list and each LIST (.m3u, .m3m, .m3e, .m3u8, .pls)\n"
    "loaded, in the mode of the first: MP3 files in MP3 PLAY Mode; MIDI, WAVE and AVI files in\n"
    "Multi-Media PLAY Mode; a list in the mode of its extension. A folder brings its files of\n"
    "that mode. One message names the files it did not take: missing, or of other kinds.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the name and version and exit\n"
    "  --         take every word after it as a FILE or LIST\n"
    "\n"
    "Exit status:\n"
    "  0  the program was closed, or the help or version was shown\n"
    "  2  the command line was wrong\n";

// Returns the status that Help documents for a wrong command line, so the two must change
// together.
int Wrong(const char* what, const char* argument)
{
    std::fprintf(stderr, "sonvale: %s '%s'\nTry 'sonvale --help' for more information.\n", what, argument);
    return 2;
}

// Start-up moves the current folder: a relative path is made full while it still means what the
// user typed.
std::string FullPath(const char* argument)
{
    // With an error code given, a failed lookup of the current folder does not throw; the argument
    // is then kept as typed.
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(argument, failed);
    return failed ? argument : full.lexically_normal().string();
}

} // namespace

TCommandLine AnswerCommandLine(int argc, char** argv)
{
    TCommandLine answer;
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // A lone "-" counts as a file name, and after "--" so does a word such as "--help".
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            answer.files.push_back(FullPath(argv[index]));
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            std::fputs(Help, stdout);
            return {0, {}};
        } else if (argument == "--version") {
            std::printf("sonvale %s\n", SonvaleVersion);
            return {0, {}};
        } else {
            // The first deciding word wins: "--help --bad" ends with 0, "--bad --help" with 2.
            return {Wrong("unknown option", argv[index]), {}};
        }
    }
    return answer;
}
