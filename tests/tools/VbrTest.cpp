// A variable or average bit rate stream joined from several threads, as a player meets it: its
// info tag is a Xing one with the same encoder fields as one run's, and a seek by its table lands
// within a frame of the point asked for; every joined table holds, for each percent, the frame
// nearest that point, rounded to the nearest 256th of the file.

#include "tests/support/TempDir.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Mp3Decode.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int Rate = 44100;

Mp3Report Encoded(const TempDir& folder, const std::string& name, std::vector<std::string> flags)
{
    std::vector<std::string> arguments = {folder / "in.wav", folder / name};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    ToolRun run("l3enc.exe", arguments);
    EXPECT_EQ(run.Finish(), 0) << run.error();
    return CheckMp3(folder / name);
}

struct VbrCase {
    std::string name;
    std::vector<std::string> flags;
    Material material;
};

void PrintTo(const VbrCase& vbr, std::ostream* out) { *out << vbr.name; }

class VbrStream : public testing::TestWithParam<VbrCase> {
protected:
    // Six seconds: under 256 frames a 256th of the file is less than a frame, so the table can
    // place a seek within one.
    void SetUp() override
    {
        WriteWave(folder / "in.wav", 2, Rate, MakeMaterial(GetParam().material, 2, Rate, 6L * Rate));
    }

    std::vector<std::string> Flags(const std::string& threads) const
    {
        std::vector<std::string> flags = GetParam().flags;
        flags.insert(flags.end(), {"-mt", threads});
        return flags;
    }

    TempDir folder;
};

TEST_P(VbrStream, HasOneRunsXingTagFields)
{
    const Mp3Report one = Encoded(folder, "one.mp3", Flags("1"));
    const Mp3Report four = Encoded(folder, "four.mp3", Flags("4"));

    EXPECT_EQ(four.faults, std::vector<std::string>{});
    EXPECT_EQ(four.tagMark, "Xing");
    ASSERT_EQ(one.tag.size(), four.tag.size());
    // The flags, the quality, the encoder's name, its VBR method, lowpass, replay gain, encoding
    // flags and average rate: what the settings decide, not the stream.
    const auto fields = [](const Mp3Report& report) {
        std::vector<unsigned char> bytes(report.tag.begin() + 4, report.tag.begin() + 8);
        bytes.insert(bytes.end(), report.tag.begin() + 116, report.tag.begin() + 141);
        return bytes;
    };
    EXPECT_EQ(fields(four), fields(one));
}

// The table gives a share of the file in 256ths, so even a perfect entry may point half a 256th
// away from the frame's start; a player then takes the first frame from there on. Where the
// frames around the point are smaller than the average, that half step spans more than a frame.
long FramesInHalfAStep(const Mp3Report& report, long frame)
{
    const double start = static_cast<double>(report.frameStarts[static_cast<size_t>(frame)]);
    long others = 0;
    for (const long other : report.frameStarts)
        others += other != report.frameStarts[static_cast<size_t>(frame)] &&
                  std::fabs(static_cast<double>(other) - start) < static_cast<double>(report.bytes) / 512;
    return others;
}

TEST_P(VbrStream, SeeksByItsTableToWithinAFrameOfThePointAsked)
{
    const Mp3Report report = Encoded(folder, "out.mp3", Flags("4"));
    ASSERT_EQ(report.faults, std::vector<std::string>{});
    ASSERT_LT(report.audioFrames, 256);
    for (const double fraction : {0.25, 0.5, 0.75}) {
        const long nearest = std::lround(fraction * static_cast<double>(report.audioFrames));
        EXPECT_LE(std::labs(FrameFoundBySeeking(report, fraction) - nearest), 1 + FramesInHalfAStep(report, nearest))
            << "at " << fraction * 100 << " %";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, VbrStream,
                         testing::Values(VbrCase{"Variable", {"-V", "2"}, Material::Notes},
                                         VbrCase{"VariableDrums", {"-V", "0"}, Material::Drums},
                                         VbrCase{"VariableLowQuality", {"-V", "7.5"}, Material::NotesOverNoise},
                                         VbrCase{"Average", {"-abr", "128"}, Material::PluckedChords}),
                         [](const testing::TestParamInfo<VbrCase>& info) { return info.param.name; });

// Entry i of the table against the frame nearest i percent of the stream, where it starts as a
// share of the file rounded to the nearest 256th; on a long file, where one entry covers many
// frames, a floored table is a whole 256th early in about half its entries.
TEST(SeekTable, HoldsTheNearestFrameAtEachPercent)
{
    TempDir folder;
    WriteWave(folder / "in.wav", 2, Rate, MakeMaterial(Material::Notes, 2, Rate, 60L * Rate));
    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{"-b", "128", "-mt", "4"}, std::vector<std::string>{"-V", "3", "-mt", "4"}}) {
        const Mp3Report report = Encoded(folder, "out.mp3", flags);
        ASSERT_EQ(report.faults, std::vector<std::string>{});
        for (int i = 0; i < 100; ++i) {
            const long frame = std::lround(i * static_cast<double>(report.audioFrames) / 100);
            const long start = report.frameStarts[static_cast<size_t>(std::min(frame, report.audioFrames - 1))];
            const long expected =
                std::min(255L, std::lround(256.0 * static_cast<double>(start) / static_cast<double>(report.bytes)));
            EXPECT_EQ(report.tag[16 + static_cast<size_t>(i)], expected) << flags[0] << ", entry " << i;
        }
    }
}

} // namespace
