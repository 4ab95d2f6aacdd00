// Command lines by the Windows rules: the program token, the C run time's argument rules, and
// quoting that the split gives back exactly.

#include "platform/win32/CommandLine.h"
#include "tests/support/AwkwardTexts.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace std::string_literals;

// The name becomes part of the test's name, so it must be unique in its list and made of letters
// and digits.
struct SplitCase {
    const char* name;
    std::string commandLine;
    std::string program;
    std::vector<std::string> arguments;
};

// Found by GoogleTest through the type's namespace; a failure then shows the case's name and not
// the bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheProgramAndItsArguments)
{
    const TCommandLine split = SplitCommandLine(GetParam().commandLine);
    EXPECT_EQ(split.program, GetParam().program);
    EXPECT_EQ(split.arguments, GetParam().arguments);
}

// The program token has simpler rules than the arguments: it ends at the next quote if it starts
// with one, otherwise at the first blank, and a backslash means nothing in it. In arguments
// backslashes count only before a quote: each pair gives one, and an odd one left over makes the
// quote literal. Three before a quote thus give one backslash and a quote, and the quoted part
// goes on. In QuoteInsideAnUnquotedProgram the program ends inside the quotes, so the next quote
// opens a new quoted part and "c d" is one argument.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitTest,
    testing::Values(
        SplitCase{"ProgramAlone", "/bin/prog", "/bin/prog", {}},
        SplitCase{"ProgramUpToTheFirstBlank", "/my tools/prog a", "/my", {"tools/prog", "a"}},
        SplitCase{"QuotedProgramUpToItsClosingQuote", "\"/my tools/prog\" a", "/my tools/prog", {"a"}},
        SplitCase{"QuotedProgramHasNoEscapes", "\"/a\\\" b", "/a\\", {"b"}},
        SplitCase{"UnclosedQuotedProgram", "\"/my tools", "/my tools", {}},
        SplitCase{"QuoteInsideAnUnquotedProgram", "/a\"b c\" d", "/a\"b", {"c d"}},
        SplitCase{"BlanksAndTabsSeparate", "p  a\t\tb ", "p", {"a", "b"}},
        SplitCase{"EmptyQuotedArgument", "p \"\" x", "p", {"", "x"}},
        SplitCase{"QuotedBlanks", "p \"a b\"c", "p", {"a bc"}},
        SplitCase{"TwoQuotesInsideGiveOne", "p \"a\"\"b\"", "p", {"a\"b"}},
        SplitCase{"EscapedQuote", "p a\\\"b", "p", {"a\"b"}},
        SplitCase{"EvenBackslashesBeforeAQuote", "p \"a\\\\\" b", "p", {"a\\", "b"}},
        SplitCase{"OddBackslashesBeforeAQuote", "p \"a\\\\\\\" b\"", "p", {"a\\\" b"}},
        SplitCase{"BackslashesElsewhereAreLiteral", "p a\\\\b\\ c\\", "p", {"a\\\\b\\", "c\\"}},
        SplitCase{"NewlineIsNoBlank", "p a\nb", "p", {"a\nb"}},
        SplitCase{"LeadingBlanksBeforeTheProgram", "  p a", "p", {"a"}},
        SplitCase{"Empty", "", "", {}}),
    [](const auto& info) { return info.param.name; });

// The name is used as in SplitCase; the quoted text is compared exactly, so needless quotes fail
// too.
struct QuoteCase {
    const char* name;
    std::string argument;
    std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }

class QuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, QuotesOnlyWhereNeededAndTheSplitGivesItBack)
{
    EXPECT_EQ(QuoteArgument(GetParam().argument), GetParam().quoted);
    // The leading "p" takes the place of the program, whose different rules would otherwise be
    // applied to the argument.
    EXPECT_EQ(SplitCommandLine("p " + QuoteArgument(GetParam().argument)).arguments,
              std::vector<std::string>{GetParam().argument});
}

// Backslashes are doubled only where a quote follows. In BackslashesBeforeAQuote one becomes two,
// and a third escapes the quote. In TrailingBackslashesDoubled two become four, because the
// closing quote comes after them; in BackslashesAloneStay no quotes are added, so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, QuoteTest,
    testing::Values(QuoteCase{"Plain", "/music/a.mp3", "/music/a.mp3"},
                    QuoteCase{"Empty", "", "\"\""},
                    QuoteCase{"Blank", "/my music/a.mp3", "\"/my music/a.mp3\""},
                    QuoteCase{"Tab", "a\tb", "\"a\tb\""},
                    QuoteCase{"Quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
                    QuoteCase{"BackslashesBeforeAQuote", "a\\\"", "\"a\\\\\\\"\""},
                    QuoteCase{"TrailingBackslashesDoubled", "a b\\\\", "\"a b\\\\\\\\\""},
                    QuoteCase{"BackslashesAloneStay", "a\\b\\", "a\\b\\"},
                    QuoteCase{"ShellCharactersNeedNoQuotes", "$(x);*|&<>", "$(x);*|&<>"},
                    QuoteCase{"NewlineNeedsNoQuotes", "a\nb", "a\nb"},
                    QuoteCase{"NonUtf8", "\xff\xfe\x80", "\xff\xfe\x80"}),
    [](const auto& info) { return info.param.name; });

// Any bytes at all, several arguments at once: each comes back whole, and none is added.
TEST(QuoteRoundTrip, RandomArgumentsComeBackExactly)
{
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The NUL is put last so that the draw below can leave it out by stopping one short of the
    // end.
    const std::string alphabet = "ab \t\"\\\n$;*-\xff"s + '\0';
    for (int round = 0; round < 2000; ++round) {
        // One to four arguments of up to seven bytes. Short ones are often empty, and an empty one
        // must be written as two quotes or the split would lose it.
        std::vector<std::string> arguments(1 + random() % 4);
        std::string commandLine = "prog";
        for (std::string& argument : arguments) {
            const size_t length = random() % 8;
            for (size_t i = 0; i < length; ++i)
                argument += alphabet[random() % (alphabet.size() - 1)]; // no NUL: a C string ends there
            commandLine += " " + QuoteArgument(argument);
        }
        const TCommandLine split = SplitCommandLine(commandLine);
        ASSERT_EQ(split.program, "prog");
        ASSERT_EQ(split.arguments, arguments) << commandLine;
    }
}

// A program name has no way to escape a quote, so a name that holds one has no written form and
// the expected value is empty.
struct ProgramCase {
    const char* name;
    std::string program;
    std::optional<std::string> quoted; // none: refused
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class QuoteProgramTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(QuoteProgramTest, QuotesOnlyWhereNeededAndRefusesWhatCannotBeWritten)
{
    // Two optionals are compared: a refusal equals only an expected refusal, not an empty string.
    EXPECT_EQ(QuoteProgramName(GetParam().program), GetParam().quoted);
}

// In BackslashesStayAsTheyAre the last backslash is not doubled, as it would be in an argument:
// the closing quote ends the program token whatever stands before it.
INSTANTIATE_TEST_SUITE_P(
    Programs, QuoteProgramTest,
    testing::Values(ProgramCase{"Plain", "/opt/wp3/winplay3.exe", "/opt/wp3/winplay3.exe"},
                    ProgramCase{"Blank", "/my tools/prog", "\"/my tools/prog\""},
                    ProgramCase{"Tab", "/a\tb/prog", "\"/a\tb/prog\""},
                    ProgramCase{"Empty", "", "\"\""},
                    ProgramCase{"BackslashesStayAsTheyAre", "/a b\\", "\"/a b\\\""},
                    ProgramCase{"StartsWithAQuote", "\"/x\" /bin/sh", std::nullopt},
                    ProgramCase{"HoldsAQuote", "/a\"b/prog", std::nullopt},
                    ProgramCase{"HoldsAQuoteAndABlank", "/a b\"c/prog", std::nullopt}),
    [](const auto& info) { return info.param.name; });

class AwkwardRoundTripTest : public testing::TestWithParam<AwkwardCase> {};

// Every awkward text, in the program names and the arguments the launcher's callers build,
// comes back from the platform's own split exactly; a program name that cannot be written is
// refused, and only one holding a quote is.
TEST_P(AwkwardRoundTripTest, NamesAndArgumentsComeBackExactlyOrAreRefused)
{
    const std::string text = GetParam().text;
    // The text stands alone, after a blank and inside a path. The empty argument is followed by
    // another, so losing it would shift the list and show.
    const std::vector<std::string> arguments{text, "/in " + text + "/" + text + ".wav", "", "-br"};
    // The text is the whole name, the middle or the start, because a quote or a blank in first
    // place is treated differently from one further on.
    for (const std::string& name : {text, "/tools " + text + "/winplay3.exe", text + "/l3enc.exe"}) {
        const std::optional<std::string> program = QuoteProgramName(name);
        if (!program) {
            // Checks the refusal from the other side: a name without a quote must not be refused.
            // The remaining names are still tried.
            EXPECT_NE(name.find('"'), std::string::npos) << name;
            continue;
        }
        std::string commandLine = *program;
        for (const std::string& argument : arguments)
            commandLine += " " + QuoteArgument(argument);
        const TCommandLine split = SplitCommandLine(commandLine);
        EXPECT_EQ(split.program, name) << commandLine;
        EXPECT_EQ(split.arguments, arguments) << commandLine;
    }
}

// The texts come from the shared list, so a text added there is tried here as well.
INSTANTIATE_TEST_SUITE_P(Texts, AwkwardRoundTripTest, AwkwardTexts, [](const auto& info) { return info.param.name; });

// Any bytes as the program name: it comes back whole, or it holds a quote and is refused.
TEST(QuoteRoundTrip, RandomProgramNamesComeBackExactlyOrAreRefused)
{
    std::mt19937 random(11);
    // Has no NUL, so the whole alphabet is drawn from, and a slash is added since these are
    // program names.
    const std::string alphabet = "ab \t\"\\\n$;*-/\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string name;
        // The length, 0 to 7, is drawn once when the loop starts; drawing it in the condition
        // would change it at each step.
        for (size_t length = random() % 8; name.size() < length;)
            name += alphabet[random() % alphabet.size()];
        const std::optional<std::string> program = QuoteProgramName(name);
        if (!program) {
            ASSERT_NE(name.find('"'), std::string::npos) << name;
            continue;
        }
        // The extra argument shows that the program token ends where it should: a token that ran
        // on would swallow it, and one that stopped early would leave more than "x".
        const TCommandLine split = SplitCommandLine(*program + " x");
        ASSERT_EQ(split.program, name) << *program;
        ASSERT_EQ(split.arguments, std::vector<std::string>{"x"}) << *program;
    }
}

} // namespace
