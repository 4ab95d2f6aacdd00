// winplay3.exe's command line as a terminal meets it: --help and --version on standard output
// with status 0 (no display needed), a wrong command line named on standard error with the usage
// and status 2, and a list file whose name reads as an option reached after "--" or as "./".

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include "sonvale/Version.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

namespace {

const std::string Usage = "Usage: winplay3.exe [--help] [--version] [--] LISTFILE\n";

struct CommandLine {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output; // standard output holds it
    std::string error;  // standard error is exactly this
    bool plays = false; // standard error then holds what Qt and the bus have to say
};

void PrintTo(const CommandLine& line, std::ostream* out) { *out << line.name; }

class PlayerCommandLineTest : public testing::TestWithParam<CommandLine> {
protected:
    // The list file "--help" in the folder the player starts in, naming one short sound.
    void SetUp() override
    {
        WriteTone(folder / "a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.2});
        folder.WriteFile("--help", folder / "a.wav" + "\r\n");
    }

    TempDir folder;
};

TEST_P(PlayerCommandLineTest, AnswersAsItsHelpSays)
{
    const std::string where = folder.path();
    ToolRun run("winplay3.exe", GetParam().arguments,
                {"SONVALE_AUDIO_SINK=fakesink sync=true", "SONVALE_PLAYER_QUIT_AT_END=1",
                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"},
                [where] {
                    if (chdir(where.c_str()) != 0)
                        _exit(127);
                });

    ASSERT_EQ(run.Finish(), GetParam().status) << run.error();
    EXPECT_NE(run.output().find(GetParam().output), std::string::npos) << run.output();
    if (!GetParam().plays) {
        EXPECT_EQ(run.error(), GetParam().error);
    }
}

const std::string Played = "ended 1: " + std::string();

INSTANTIATE_TEST_SUITE_P(
    Lines, PlayerCommandLineTest,
    testing::Values(
        CommandLine{"Help", {"--help"}, 0, Usage + "\nPlays the entries of a list file", ""},
        CommandLine{"HelpNamesEveryOption", {"--help"}, 0, "  --version    print the name and version and exit\n", ""},
        CommandLine{"HelpNamesTheExitCodes", {"--help"}, 0, "Exit status: 0 when", ""},
        CommandLine{"Version", {"--version"}, 0, std::string("winplay3.exe ") + SonvaleVersion + "\n", ""},
        CommandLine{"UnknownOption", {"--bogus"}, 2, "", "winplay3.exe: unknown option '--bogus'\n" + Usage},
        CommandLine{"UnknownShortOption", {"-x", "--help"}, 2, "", "winplay3.exe: unknown option '-x'\n" + Usage},
        CommandLine{"NoListFile", {}, 2, "", "winplay3.exe: no list file named\n" + Usage},
        CommandLine{"TwoListFiles", {"a.m3u", "b.m3u"}, 2, "",
                    "winplay3.exe: one list file expected, not 'b.m3u' as well\n" + Usage},
        CommandLine{"ListCalledHelpAfterDashDash", {"--", "--help"}, 0, "ended 1: ", "", true},
        CommandLine{"ListCalledHelpAsDotSlash", {"./--help"}, 0, "ended 1: ", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
