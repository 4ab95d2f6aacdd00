// The program's command line as a terminal user meets it: help and version on standard output,
// an unknown option refused on standard error with status 2, and no window opened for either.

#include "tests/desktop/ProgramRun.h"

#include "sonvale/Version.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One run of the program and what it must answer. The expected lines are a minimum, so further
// lines on the same stream do not fail the case.
struct CommandLineCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> output; // lines standard output must hold
    std::vector<std::string> error;  // lines standard error must hold
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandLineCase. Failures then show the case's name.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

const std::string Hint = "Try 'sonvale --help' for more information.";

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// Splits at line feeds and keeps empty lines. "a", line feed, "b" gives two lines, and so does the
// same text with a line feed at its end, since no empty last line is added.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Compares whole lines, so an expected text that is only part of a longer line does not count as
// found.
bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_P(CommandLineTest, AnswersOnTheRightStreamWithTheRightStatus)
{
    const CommandLineCase& c = GetParam();
    // No display: an answer that needed the window would fail here instead of printing.
    const ProgramResult result =
        RunProgram(ProgramPath(), c.arguments, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"});
    // The program's error text is added to the message, so that a wrong status comes with the
    // reason the program gave.
    EXPECT_EQ(result.status, c.status) << result.error;
    const std::vector<std::string> output = Lines(result.output);
    const std::vector<std::string> error = Lines(result.error);
    for (const std::string& line : c.output)
        EXPECT_TRUE(Holds(output, line)) << "missing on standard output: " << line << "\n" << result.output;
    for (const std::string& line : c.error)
        EXPECT_TRUE(Holds(error, line)) << "missing on standard error: " << line << "\n" << result.error;
    // The stream that was not meant to answer must be empty: standard error after a success,
    // standard output after a refusal.
    if (c.status == 0)
        EXPECT_EQ(result.error, "");
    else
        EXPECT_EQ(result.output, "");
}

// Several cases fix the order in which arguments count. The first deciding option wins: "--help
// --frobnicate" prints the help with status 0, while "--versions --help" is refused with status 2,
// which also shows that a longer word is not taken for "--version". A file name before an option
// does not end the search for options, as "list.m3u --help" and "a.mp3 --frobnicate" show.
// "-platform" is an option Qt itself would accept, and it must be refused like any unknown one.
INSTANTIATE_TEST_SUITE_P(
    Sonvale, CommandLineTest,
    testing::Values(
        CommandLineCase{"Help",
                        {"--help"},
                        0,
                        {"Usage: sonvale [OPTION]... [FILE|LIST]...",
                         "The window starts with each FILE in the list and each LIST (.m3u, .m3m, .m3e, .m3u8, .pls)",
                         "  --help     show this help and exit",
                         "  --version  show the name and version and exit", "Exit status:",
                         "  2  the command line was wrong"},
                        {}},
        CommandLineCase{"Version", {"--version"}, 0, {std::string("sonvale ") + SonvaleVersion}, {}},
        CommandLineCase{"HelpBeforeAnUnknownOption", {"--help", "--frobnicate"}, 0,
                        {"Usage: sonvale [OPTION]... [FILE|LIST]..."}, {}},
        CommandLineCase{"HelpAfterAFile", {"list.m3u", "--help"}, 0, {"Usage: sonvale [OPTION]... [FILE|LIST]..."}, {}},
        CommandLineCase{"UnknownOption", {"--frobnicate"}, 2, {}, {"sonvale: unknown option '--frobnicate'", Hint}},
        CommandLineCase{"UnknownShortOption", {"-h"}, 2, {}, {"sonvale: unknown option '-h'", Hint}},
        CommandLineCase{"UnknownOptionBeforeHelp", {"--versions", "--help"}, 2, {},
                        {"sonvale: unknown option '--versions'", Hint}},
        CommandLineCase{"UnknownOptionAfterAFile", {"a.mp3", "--frobnicate"}, 2, {},
                        {"sonvale: unknown option '--frobnicate'", Hint}},
        CommandLineCase{"QtOption", {"-platform", "offscreen"}, 2, {}, {"sonvale: unknown option '-platform'", Hint}}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

} // namespace
