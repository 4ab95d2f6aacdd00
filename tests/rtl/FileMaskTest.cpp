/*
 * Checks which file names a mask accepts. Each case builds a FileMask from its pattern and asks
 * Matches about one name, under a UTF-8 locale set for the process before the first case, since
 * folding letters beyond ASCII depends on it.
 */
#include "platform/rtl/FileMask.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct MaskCase {
    const char* name;
    const char* mask;
    const char* file;
    bool matches;
};

void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

class FileMaskTest : public testing::TestWithParam<MaskCase> {
protected:
    // As the program runs: letters beyond ASCII fold by the UTF-8 locale.
    static void SetUpTestSuite() { std::setlocale(LC_ALL, "C.UTF-8"); }
};

TEST_P(FileMaskTest, MatchesAsTheShellPatternIgnoringCase)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(FileMask(c.mask).Matches(c.file), c.matches);
}

// "*.mp3" needs the dot, so "mp3" fails, but the star may stand for nothing, so ".mp3" passes. "?"
// takes exactly one character. "*.*" accepts a name without a dot, as on Windows, though a plain
// shell pattern would not. A semicolon separates patterns and one match is enough, while an empty
// mask accepts nothing. The bytes c3 a9 and c3 89 are é and É, and a name that is not valid UTF-8
// must still match by its ending.
INSTANTIATE_TEST_SUITE_P(Cases, FileMaskTest,
                         testing::Values(MaskCase{"EndingLower", "*.mp3", "a.mp3", true},
                                         MaskCase{"EndingUpper", "*.mp3", "A.MP3", true},
                                         MaskCase{"EndingOnlyAtTheEnd", "*.mp3", "a.mp3.wav", false},
                                         MaskCase{"NameShorterThanEnding", "*.mp3", "mp3", false},
                                         MaskCase{"EndingIsTheWholeName", "*.mp3", ".mp3", true},
                                         MaskCase{"NonAsciiName", "*.mp3", "\xc3\xa9t\xc3\xa9.MP3", true},
                                         MaskCase{"NonAsciiEndingFolds", "*\xc3\xa9", "caf\xc3\x89", true},
                                         MaskCase{"InvalidUtf8Name", "*.mp3", "\xff.mp3", true},
                                         MaskCase{"QuestionMark", "?.mp3", "ab.mp3", false},
                                         MaskCase{"Bracket", "*.[mw]*", "a.wav", true},
                                         MaskCase{"StarAlone", "*", "README", true},
                                         MaskCase{"StarDotStarWithoutDot", "*.*", "README", true},
                                         MaskCase{"SecondPattern", "*.wav;*.mp3", "a.MP3", true},
                                         MaskCase{"EmptyMask", "", "a.mp3", false}),
                         [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

} // namespace
