// l3enc.exe's command line as a terminal user meets it: --help and --version on standard output,
// an unknown option named with the usage hint, and an input that looks like an option still
// reachable.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <regex>
#include <unistd.h>

namespace {

struct CommandLineCase {
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string output; // a regular expression for all of standard output
    std::string error;  // and for all of standard error
};

void PrintTo(const CommandLineCase& line, std::ostream* out) { *out << line.name; }

class EncoderCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(EncoderCommandLine, AnswersOnTheRightStreamWithItsStatus)
{
    const CommandLineCase& line = GetParam();
    ToolRun run("l3enc.exe", line.arguments);

    EXPECT_EQ(run.Finish(), line.exitCode);
    EXPECT_TRUE(std::regex_match(run.output(), std::regex(line.output))) << run.output();
    EXPECT_TRUE(std::regex_match(run.error(), std::regex(line.error))) << run.error();
}

const std::string usageHint = R"(usage: l3enc\.exe \[--help \| --version\] \[--\] INPUT OUTPUT \[FLAGS\.\.\.\] \(l3enc\.exe --help tells more\)\n)";

INSTANTIATE_TEST_SUITE_P(
    Lines, EncoderCommandLine,
    testing::Values(
        // Every option and flag with its line, and every exit status.
        CommandLineCase{"Help",
                        {"--help"},
                        0,
                        R"(usage: l3enc\.exe [^]*--help [^]*--version [^]*  -- [^]*-br BITS [^]*-hq [^]*-mt THREADS [^]*)"
                        R"(0   output in place\n[^]*1   cancelled[^]*2   wrong command line[^]*3   input file not found[^]*)"
                        R"(4   input file cannot be read[^]*5   input is not a WAVE[^]*6   input has more than two[^]*)"
                        R"(7   the settings cannot encode[^]*8   output cannot be written[^]*9   no space left[^]*)"
                        R"(10  the encoder failed[^]*11  existing output is not a regular file[^]*12  output is the input\n)",
                        ""},
        CommandLineCase{"Version", {"--version"}, 0, R"(l3enc\.exe \(sonvale\) [0-9]+\.[0-9]+(\.[0-9]+)?\n)", ""},
        CommandLineCase{"UnknownOption", {"--frobnicate", "in.wav", "out.mp3"}, 2, "",
                        "l3enc\\.exe: unknown option --frobnicate\n" + usageHint},
        CommandLineCase{"UnknownShortOption", {"-x"}, 2, "", "l3enc\\.exe: unknown option -x\n" + usageHint},
        CommandLineCase{"Nothing", {}, 2, "",
                        R"(l3enc\.exe: usage: l3enc\.exe \[--help \| --version\] \[--\] INPUT OUTPUT \[FLAGS\.\.\.\]\n)"}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

class EncoderInputNamedLikeAnOption : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(EncoderInputNamedLikeAnOption, IsEncoded)
{
    TempDir folder;
    WriteTone(folder / "--help", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1});
    const std::string path = folder.path();
    ToolRun run("l3enc.exe", GetParam(), {}, [path] {
        if (::chdir(path.c_str()) != 0)
            ::_exit(127);
    });

    EXPECT_EQ(run.Finish(), 0) << run.error();
    EXPECT_EQ(run.output(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Names, EncoderInputNamedLikeAnOption,
                         testing::Values(std::vector<std::string>{"./--help", "out.mp3"},
                                         std::vector<std::string>{"--", "--help", "out.mp3"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& info) {
                             return info.param[0] == "--" ? std::string("AfterDoubleDash") : std::string("AsDotSlash");
                         });

} // namespace
