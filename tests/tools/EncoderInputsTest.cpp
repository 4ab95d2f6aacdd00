// Inputs other than WAVE, on several threads: each kind's MP3 is a valid stream at the input's
// rate that decodes gapless to the input's length, and sounds as good as one encoder's run of it,
// which a chunk read from the wrong place would not. libsndfile's Vorbis seek lands elsewhere
// near a file's end (in its last pages), where a chunk may start: Ogg Vorbis is one run. A file
// damaged in its middle ends the run with the status of an unreadable input, whichever thread
// meets the damage first, and whether in its seek or in its reading.

#include "tests/support/TempDir.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Mp3Decode.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace {

int Encode(const std::string& input, const std::string& output, const std::string& threads)
{
    ToolRun run("l3enc.exe", {input, output, "-mt", threads});
    const int status = run.Finish();
    EXPECT_EQ(status, 0) << run.error();
    return status;
}

// The decoded stream's worst signal-to-noise ratio in a frame's stretch, against what the encoder
// read; stretches of near silence left out.
double WorstFrameSnr(const std::vector<float>& input, const std::vector<float>& decoded, int channels)
{
    const size_t frame = 1152 * static_cast<size_t>(channels);
    double worst = INFINITY;
    for (size_t start = 0; start + frame <= std::min(input.size(), decoded.size()); start += frame) {
        double signal = 0, noise = 0;
        for (size_t i = start; i < start + frame; ++i) {
            signal += double{input[i]} * input[i];
            noise += (double{input[i]} - decoded[i]) * (double{input[i]} - decoded[i]);
        }
        if (signal > 1e-3 * static_cast<double>(frame))
            worst = std::min(worst, 10 * std::log10(signal / std::max(noise, 1e-12)));
    }
    return worst;
}

struct InputCase {
    std::string name;
    std::string file;
    int format;
    int channels;
    int sampleRate;
    bool oneRun; // its seeks are not sample exact, so it is never cut into chunks
};

void PrintTo(const InputCase& input, std::ostream* out) { *out << input.name; }

class EncoderInputs : public testing::TestWithParam<InputCase> {};

TEST_P(EncoderInputs, DecodeGaplessToTheirLengthAsWellAsOneRun)
{
    const InputCase& kind = GetParam();
    TempDir folder;
    const std::string input = folder / kind.file;
    // Long enough for four chunks, not a whole number of frames.
    const long frames = 9L * kind.sampleRate + 777;
    WriteSound(input, kind.format, kind.channels, kind.sampleRate,
               MakeMaterial(Material::Notes, kind.channels, kind.sampleRate, frames));
    // A lossy kind's length and samples are what its decoder gives.
    const std::vector<float> read = ReadSound(input);
    ASSERT_EQ(Encode(input, folder / "four.mp3", "4"), 0);
    ASSERT_EQ(Encode(input, folder / "one.mp3", "1"), 0);

    const Mp3Report report = CheckMp3(folder / "four.mp3");
    EXPECT_TRUE(report.faults.empty()) << testing::PrintToString(report.faults);
    EXPECT_EQ(report.sampleRate, kind.sampleRate);
    EXPECT_EQ(report.gaplessSamples() * kind.channels, static_cast<long>(read.size()));
    const Mpg123Result four = RunMpg123(folder / "four.mp3");
    const Mpg123Result one = RunMpg123(folder / "one.mp3");
    ASSERT_EQ(four.samples.size(), read.size()) << four.error;
    ASSERT_EQ(one.samples.size(), read.size()) << one.error;
    EXPECT_GT(WorstFrameSnr(read, four.samples, kind.channels), WorstFrameSnr(read, one.samples, kind.channels) - 3);
    if (kind.oneRun) {
        EXPECT_TRUE(ReadFile(folder / "four.mp3") == ReadFile(folder / "one.mp3")) << "encoded as one run";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EncoderInputs,
    testing::Values(InputCase{"Flac", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 44100, false},
                    InputCase{"AiffMono", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100, false},
                    InputCase{"OggVorbis", "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, true},
                    // Opus decodes at 48 kHz, an MP3 rate.
                    InputCase{"Opus", "in.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000, false}),
    [](const auto& info) { return info.param.name; });

// A FLAC file whose middle third another program overwrote with noise: the chunks that start
// there cannot even seek to their first frame.
TEST(EncoderDamagedInput, EndsWithTheStatusOfAnUnreadableInputAndNoOutput)
{
    TempDir folder;
    const std::string input = folder / "in.flac";
    WriteSound(input, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100,
               MakeMaterial(Material::PinkNoise, 2, 44100, 20L * 44100));
    std::string bytes = ReadFile(input);
    std::mt19937 random(7);
    for (size_t i = bytes.size() / 3; i < 2 * bytes.size() / 3; ++i)
        bytes[i] = static_cast<char>(random());
    WriteFileOver(input, bytes);
    for (const std::string threads : {"4", "15"}) {
        ToolRun run("l3enc.exe", {input, folder / "out.mp3", "-mt", threads});
        EXPECT_EQ(run.Finish(), 4) << "-mt " << threads << ": " << run.error();
        EXPECT_NE(run.error().find("input file cannot be read: " + input), std::string::npos) << run.error();
        EXPECT_FALSE(std::filesystem::exists(folder / "out.mp3"));
    }
}

} // namespace
