// l3enc.exe's command line as a terminal user meets it: --help and --version on standard output,
// an unknown option named with the usage hint, and an input that looks like an option still
// reachable.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <unistd.h>

namespace {

struct CommandLineCase {
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> output; // what standard output holds, in this order; empty: nothing
    std::string error;               // all of standard error
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const CommandLineCase& line, std::ostream* out) { *out << line.name; }

// Whether text holds the parts in their order.
bool HoldsInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos)
            return false;
        // The search goes on behind the match, so parts cannot overlap and a repeated part must
        // occur twice: in "ab", the parts "b", "a" fail, since the search for "a" starts at 2.
        at += part.size();
    }
    return true;
}

class EncoderCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(EncoderCommandLine, AnswersOnTheRightStreamWithItsStatus)
{
    const CommandLineCase& line = GetParam();
    ToolRun run("l3enc.exe", line.arguments);

    EXPECT_EQ(run.Finish(), line.exitCode);
    // HoldsInOrder accepts any text when there are no parts, so a case that expects silence needs
    // the exact comparison.
    if (line.output.empty())
        EXPECT_EQ(run.output(), "");
    else
        EXPECT_TRUE(HoldsInOrder(run.output(), line.output)) << run.output();
    EXPECT_EQ(run.error(), line.error);
}

// The help and both kinds of error are held to this one text; only what surrounds it differs from
// case to case.
const std::string usage = "usage: l3enc.exe [--help | --version] [--] INPUT OUTPUT [FLAGS...]";

// The help's option parts begin with a line break and two spaces, so an option counts only at the
// start of its own line, not where another line mentions it. Their order here must follow the
// order in which the help prints them. The version is matched only up to "1.", which leaves the
// rest of the number free to change.
INSTANTIATE_TEST_SUITE_P(
    Lines, EncoderCommandLine,
    testing::Values(
        // Every option and flag with its line, and every exit status.
        CommandLineCase{"Help",
                        {"--help"},
                        0,
                        {usage + "\n", "\n  --help ", "\n  --version ", "\n  -- ", "\n  -b KBPS ", "\n  -br BITS ",
                         "\n  -V QUALITY ", "\n  -abr KBPS ", "\n  -q QUALITY ", "\n  -hq ", "\n  -m MODE ",
                         "\n  -mt THREADS ", "\n  --no-tag ", "\n  0   output in place", "\n  1   cancelled", "\n  2   wrong command line",
                         "\n  3   input file not found", "\n  4   input file cannot be read",
                         "\n  5   input is not a sound file", "\n  6   input has more than two channels",
                         "\n  7   the settings cannot encode", "\n  8   output cannot be written",
                         "\n  9   no space left", "\n  10  the encoder failed",
                         "\n  11  existing output is not a regular file", "\n  12  output is the input",
                         "\n  13  input is not a regular file", "\n  14  the encoder met an internal fault",
                         "\n  15  the encoder was given a flag it does not know",
                         "\n  16  input is a sound file of a kind it does not read\n"},
                        ""},
        CommandLineCase{"Version", {"--version"}, 0, {"l3enc.exe (sonvale) 1."}, ""},
        CommandLineCase{"UnknownOption", {"--frobnicate", "in.wav", "out.mp3"}, 2, {},
                        "l3enc.exe: unknown option --frobnicate\n" + usage + " (l3enc.exe --help tells more)\n"},
        CommandLineCase{"UnknownShortOption", {"-x"}, 2, {},
                        "l3enc.exe: unknown option -x\n" + usage + " (l3enc.exe --help tells more)\n"},
        CommandLineCase{"Nothing", {}, 2, {}, "l3enc.exe: " + usage + "\n"}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

class EncoderInputNamedLikeAnOption : public testing::TestWithParam<std::vector<std::string>> {};

// The tone is stored under the name --help, and both cases pass relative names: an absolute path
// would start with a slash and never look like an option. That is why the folder has to be the
// current one when the encoder opens its files. Failing to enter it gives status 127, which the
// test reports as a failure.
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
    // Status 0 alone would not tell encoding from answering --help, which also ends with 0; the
    // help text on standard output would.
    EXPECT_EQ(run.output(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out.mp3"));
}

// GoogleTest allows only letters, digits and underscores in these names and refuses duplicates, so
// the arguments cannot serve themselves. Whatever does not start with "--" as its own argument
// becomes AsDotSlash; a third set of arguments needs a name of its own here.
std::string CaseName(const testing::TestParamInfo<std::vector<std::string>>& info)
{
    return info.param[0] == "--" ? "AfterDoubleDash" : "AsDotSlash";
}

INSTANTIATE_TEST_SUITE_P(Names, EncoderInputNamedLikeAnOption,
                         testing::Values(std::vector<std::string>{"./--help", "out.mp3"},
                                         std::vector<std::string>{"--", "--help", "out.mp3"}),
                         CaseName);

} // namespace
