/*
 * Decides from the first argument alone whether the program starts. Each way through the loop body
 * returns a status, so "--version --bad" prints the version and gives 0, and only a command line
 * without arguments gives nothing.
 */
#include "app/ProgramArguments.h"

#include "sonvale/Version.h"

#include <cstdio>
#include <string_view>

namespace {

// The statuses listed here repeat what the functions below return, 0 for an answer and 2 from
// Wrong, so a change to one needs the other.
const char* const Help =
    "Usage: sonvale [OPTION]\n"
    "Collects audio files into a list, then plays them or encodes WAVE files to MP3.\n"
    "The settings are kept in $XDG_CONFIG_HOME/sonvale/HKEY_LOCAL_MACHINE.reg.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the name and version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the program was closed, or the help or version was shown\n"
    "  2  the command line was wrong\n";

int Wrong(const char* what, const char* argument)
{
    // Complaints go to stderr, so they do not mix with the help or version text on stdout.
    std::fprintf(stderr, "sonvale: %s '%s'\nTry 'sonvale --help' for more information.\n", what, argument);
    return 2;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help") {
            std::fputs(Help, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("sonvale %s\n", SonvaleVersion);
            return 0;
        }
        // The window takes no files: a word that is no option is as wrong as an unknown option.
        if (argument.starts_with('-') && argument != "-")
            return Wrong("unknown option", argv[index]);
        return Wrong("unexpected argument", argv[index]);
    }
    return std::nullopt;
}
