// The flags LAME's users type, on several threads: each changes the frames as it says, and a
// flag the encoder does not know, or a value out of its range, is refused before any output or
// window, named in one line, with its own status.

#include "tests/support/TempDir.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Mp3Decode.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// The effect tests encode 6 * 44100 = 264600 samples a channel, which is no whole number of
// 1152-sample frames, so the gapless length has to come out right and not just the frame count.
constexpr int Rate = 44100;
constexpr long Seconds = 6;

// The two paths go first and the flags last, so a flag whose value is missing ends the command
// line: {"-V"} gives in.wav, out.mp3, -V, with nothing after it that could pass for a value.
std::vector<std::string> Arguments(const TempDir& folder, const std::vector<std::string>& flags)
{
    std::vector<std::string> arguments = {folder / "in.wav", folder / "out.mp3"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    return arguments;
}

struct RefusedCase {
    std::string name;
    std::vector<std::string> flags;
    // In the cases below, 15 goes with a flag that is not known and 2 with a known flag whose
    // value is missing or wrong.
    int exitCode;
    std::string line; // after "l3enc.exe: "
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, instead of
// the struct's raw bytes.
void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class EncoderRefusedFlag : public testing::TestWithParam<RefusedCase> {};

// The display named cannot be reached: a run that went as far as a window would end by the
// display's failure, not by the refusal.
TEST_P(EncoderRefusedFlag, IsNamedBeforeAnyOutputOrWindowWithItsStatus)
{
    const RefusedCase& refused = GetParam();
    TempDir folder;
    // The input is a sound WAVE file, so that the flags are the only ground for a refusal.
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, Rate, 1});

    ToolRun run("l3enc.exe", Arguments(folder, refused.flags), {"DISPLAY=:65000", "QT_QPA_PLATFORM=xcb"});

    EXPECT_EQ(run.Finish(), refused.exitCode);
    // The whole error output is compared, so a second line, or a warning from a library loaded too
    // early, fails the test as well.
    EXPECT_EQ(run.error(), "l3enc.exe: " + refused.line + "\n");
    EXPECT_FALSE(fs::exists(folder / "out.mp3"));
    // The one entry left is in.wav; a temporary file beside the output would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "nothing written aside";
}

// A joined value is reported apart from its flag: "-V10" gives the same line as "-V" "10". "-mt4"
// is not split that way and is unknown as a whole. "-q" takes the argument after it even when that
// starts with a dash, so "-1" is refused as a value and not as a flag. Where good flags come
// before the bad one, the line names only the bad one.
INSTANTIATE_TEST_SUITE_P(
    Flags, EncoderRefusedFlag,
    testing::Values(
        RefusedCase{"Word", {"garbage"}, 15, "unknown flag: garbage"},
        RefusedCase{"ShortFlag", {"-x"}, 15, "unknown flag: -x"},
        RefusedCase{"LongFlag", {"--frobnicate"}, 15, "unknown flag: --frobnicate"},
        RefusedCase{"AfterGoodOnes", {"-br", "128000", "-hq", "-V", "2", "--preset"}, 15, "unknown flag: --preset"},
        RefusedCase{"Empty", {"-hq", ""}, 15, "unknown flag: "},
        RefusedCase{"LetterOfAFlagWithMore", {"-bogus"}, 15, "unknown flag: -bogus"},
        RefusedCase{"ThreadsJoined", {"-mt4"}, 15, "unknown flag: -mt4"},
        RefusedCase{"JoinedQualityTooHigh", {"-V10"}, 2, "-V 10: -V needs a VBR quality from 0 (best) to 9, such as 2 or 2.5"},
        RefusedCase{"QualityTooHigh", {"-V", "10"}, 2, "-V 10: -V needs a VBR quality from 0 (best) to 9, such as 2 or 2.5"},
        RefusedCase{"QualityNotANumber", {"-V", "two"}, 2, "-V two: -V needs a VBR quality from 0 (best) to 9, such as 2 or 2.5"},
        RefusedCase{"QualityMissing", {"-V"}, 2, "-V needs a VBR quality from 0 (best) to 9, such as 2 or 2.5"},
        RefusedCase{"RateTooHigh", {"-b", "400"}, 2, "-b 400: -b needs a bit rate in kbit/s from 8 to 320, such as 192"},
        RefusedCase{"RateWithUnit", {"-b", "192k"}, 2, "-b 192k: -b needs a bit rate in kbit/s from 8 to 320, such as 192"},
        RefusedCase{"BitsMissing", {"-hq", "-br"}, 2, "-br needs a bit rate in bits per second, such as 128000"},
        RefusedCase{"AverageTooLow", {"-abr", "4"}, 2, "-abr 4: -abr needs an average bit rate in kbit/s from 8 to 320, such as 160"},
        RefusedCase{"AlgorithmQualityNegative", {"-q", "-1"}, 2, "-q -1: -q needs a quality from 0 (best) to 9"},
        RefusedCase{"ModeUnknown", {"-m", "x"}, 2, "-m x: -m needs s (stereo), j (joint stereo) or m (mono)"},
        RefusedCase{"NoThreads", {"-mt", "0"}, 2, "-mt 0: -mt needs a number of threads, such as 4"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

struct EffectCase {
    std::string name;
    std::vector<std::string> flags;
    std::function<void(const Mp3Report&)> check;
};

void PrintTo(const EffectCase& effect, std::ostream* out) { *out << effect.name; }

class EncoderFlagEffect : public testing::TestWithParam<EffectCase> {};

// Kilobits in the file divided by the seconds its frames last, each frame holding 1152 samples. At
// 230 frames that is 230 * 1152 / 44100, about 6.008 s, so 120163 bytes come to about 160 kbit/s.
// It holds only for streams at Rate.
double AverageKilobits(const Mp3Report& report)
{
    return static_cast<double>(report.bytes) * 8 / 1000 / (static_cast<double>(report.audioFrames) * 1152 / Rate);
}

// The set drops repeats: frames at 128, 160 and 128 kbit/s count as 2, a constant stream as 1, and
// a report without frames as 0.
size_t DistinctRates(const Mp3Report& report)
{
    return std::set<int>(report.frameKilobits.begin(), report.frameKilobits.end()).size();
}

TEST_P(EncoderFlagEffect, ShowsInTheFramesOfAValidStream)
{
    const EffectCase& effect = GetParam();
    TempDir folder;
    WriteWave(folder / "in.wav", 2, Rate, MakeMaterial(Material::Notes, 2, Rate, Seconds * Rate));
    std::vector<std::string> flags = effect.flags;
    // Added after the case's own flags, so that each effect is checked on a stream made with three
    // threads.
    flags.insert(flags.end(), {"-mt", "3"});

    ToolRun run("l3enc.exe", Arguments(folder, flags));
    // An assertion that ends the test, since after a failed run there may be no output for
    // CheckMp3 to read.
    ASSERT_EQ(run.Finish(), 0) << run.error();

    const Mp3Report report = CheckMp3(folder / "out.mp3");
    EXPECT_EQ(report.faults, std::vector<std::string>{});
    // Counted per channel, so the mono case expects the same 264600 as the stereo ones.
    EXPECT_EQ(report.gaplessSamples(), Seconds * Rate);
    effect.check(report);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, EncoderFlagEffect,
    testing::Values(
        EffectCase{"ConstantKilobits", {"-b", "192"},
                   [](const Mp3Report& r) {
                       // LAME marks its header frame "Info" for a constant bit rate and "Xing" for
                       // a variable or average one, so the mark tells which mode the flags chose.
                       EXPECT_EQ(r.tagMark, "Info");
                       // Comparing sets asks two things at once: no frame has another rate, and
                       // there is at least one frame, since an empty list would give an empty set.
                       EXPECT_EQ(std::set<int>(r.frameKilobits.begin(), r.frameKilobits.end()), std::set<int>{192});
                   }},
        EffectCase{"Mono", {"-m", "m"},
                   [](const Mp3Report& r) {
                       EXPECT_EQ(r.channels, 1);
                       // The mode is the two-bit channel field of an MPEG frame header: 0 is
                       // stereo, 1 joint stereo, 3 a single channel.
                       EXPECT_EQ(std::set<int>(r.frameModes.begin(), r.frameModes.end()), std::set<int>{3});
                   }},
        EffectCase{"Stereo", {"-m", "s"},
                   [](const Mp3Report& r) {
                       EXPECT_EQ(std::set<int>(r.frameModes.begin(), r.frameModes.end()), std::set<int>{0});
                   }},
        EffectCase{"JointStereo", {"-m", "j", "-b", "160"},
                   [](const Mp3Report& r) {
                       EXPECT_EQ(std::set<int>(r.frameModes.begin(), r.frameModes.end()), std::set<int>{1});
                   }},
        EffectCase{"BestAlgorithm", {"-q", "0"}, [](const Mp3Report& r) { EXPECT_EQ(r.tagMark, "Info"); }},
        EffectCase{"Variable", {"-V", "2"},
                   [](const Mp3Report& r) {
                       EXPECT_EQ(r.tagMark, "Xing");
                       // More than three rates among the frames shows that the rate follows the
                       // sound; a constant stream would have one.
                       EXPECT_GT(DistinctRates(r), 3u);
                   }},
        EffectCase{"VariableFraction", {"-V", "2.5"},
                   [](const Mp3Report& r) {
                       EXPECT_EQ(r.tagMark, "Xing");
                       EXPECT_GT(DistinctRates(r), 3u);
                   }},
        EffectCase{"ValuesJoined", {"-V2", "-q0", "-ms"},
                   [](const Mp3Report& r) {
                       // The mark shows that "-V2" was taken, and the mode 0 below that "-ms" was;
                       // "-q0" leaves no trace here beyond the run's success.
                       EXPECT_EQ(r.tagMark, "Xing");
                       EXPECT_EQ(std::set<int>(r.frameModes.begin(), r.frameModes.end()), std::set<int>{0});
                   }},
        EffectCase{"Average", {"-abr", "160"},
                   [](const Mp3Report& r) {
                       EXPECT_EQ(r.tagMark, "Xing");
                       EXPECT_GT(DistinctRates(r), 1u);
                       // An average is a target and not a promise, so a tenth either way passes:
                       // 144 to 176 kbit/s. The check above keeps a constant 160 from passing as
                       // an average.
                       EXPECT_NEAR(AverageKilobits(r), 160, 16);
                   }}),
    [](const testing::TestParamInfo<EffectCase>& info) { return info.param.name; });

// The algorithm's quality changes how LAME searches, not the frames' form: the stream differs.
TEST(EncoderAlgorithmQuality, ChangesTheStream)
{
    TempDir folder;
    WriteWave(folder / "in.wav", 2, Rate, MakeMaterial(Material::Notes, 2, Rate, 2 * Rate));
    // Both runs read the same input and differ only in the value of -q, so a difference between
    // the files comes from that flag.
    ToolRun best("l3enc.exe", {folder / "in.wav", folder / "best.mp3", "-q", "0"});
    ToolRun fast("l3enc.exe", {folder / "in.wav", folder / "fast.mp3", "-q", "9"});
    ASSERT_EQ(best.Finish(), 0) << best.error();
    ASSERT_EQ(fast.Finish(), 0) << fast.error();
    EXPECT_NE(ReadFile(folder / "best.mp3"), ReadFile(folder / "fast.mp3"));
}

} // namespace
