// Files of many kinds encoded on threads, where one encoder run encodes them: noise of every
// colour, plucked strings, drums, silence and clipped squares, in every sample format, from
// 22.05 to 96 kHz, mono and stereo, from 32 to 320 kbit/s and at variable and average rates. Each stream is valid frame
// by frame and decodes gapless to the input's length, and no frame near a seam sounds more than a few dB worse than in
// one encoder's run.

#include "tests/support/TempDir.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Mp3Decode.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"
#include "tools/l3enc/ChunkPlan.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace {

struct SweepCase {
    std::string name;
    Material material;
    int format; // libsndfile's sample format, in a WAVE file
    int channels;
    int sampleRate;
    double seconds;
    std::vector<std::string> flags;
    int threads;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.name; }

// How much worse than one run a frame near a seam may sound: two runs' reservoirs differ there,
// while an encoder that starts cold at its chunk loses about 10 dB in its first frame.
constexpr double SeamTolerance = 4;

int Encode(const std::string& input, const std::string& output, const SweepCase& sweep, int threads)
{
    std::vector<std::string> arguments = {input, output, "-mt", std::to_string(threads)};
    arguments.insert(arguments.end(), sweep.flags.begin(), sweep.flags.end());
    ToolRun run("l3enc.exe", arguments);
    const int status = run.Finish();
    EXPECT_EQ(status, 0) << "-mt " << threads << ": " << run.error();
    return status;
}

// Signal-to-noise ratio of the decoded samples against the input's over [from, to) frames;
// NaN where the input is too quiet to tell.
double Snr(const std::vector<float>& input, const std::vector<float>& decoded, int channels, long from, long to)
{
    double signal = 0, noise = 0;
    for (size_t i = static_cast<size_t>(from * channels); i < static_cast<size_t>(to * channels); ++i) {
        signal += double{input[i]} * input[i];
        noise += (double{input[i]} - decoded[i]) * (double{input[i]} - decoded[i]);
    }
    if (signal < 1e-4 * static_cast<double>((to - from) * channels))
        return NAN;
    return 10 * std::log10(signal / std::max(noise, 1e-12));
}

// The worst frame within a few frames of each seam, against the same frame of one run: the dB
// it lost, and where.
struct SeamLoss {
    double decibels = 0;
    std::string where;
};

SeamLoss WorstSeamFrame(const std::vector<float>& input, const std::vector<float>& one, const std::vector<float>& many,
                        const SweepCase& sweep, int sampleRate, int frameSize)
{
    const long frames = static_cast<long>(input.size()) / sweep.channels;
    const ChunkPlan plan = PlanChunks(frames, frameSize, sampleRate, sweep.threads);
    SeamLoss worst;
    for (size_t chunk = 1; chunk < plan.chunks.size(); ++chunk) {
        const long seam = plan.chunks[chunk].readFrom + long{plan.chunks[chunk].dropFrames} * frameSize;
        for (long from = std::max(0L, seam - 2L * frameSize);
             from + frameSize <= std::min(frames, seam + 10L * frameSize); from += frameSize) {
            const double loss = Snr(input, one, sweep.channels, from, from + frameSize) -
                                Snr(input, many, sweep.channels, from, from + frameSize);
            if (loss > worst.decibels)
                worst = {loss, "the frame at sample " + std::to_string(from) + ", seam at " + std::to_string(seam)};
        }
    }
    return worst;
}

// The samples at another rate, by libsoxr at high quality, to the nearest whole frame.
std::vector<float> Resampled(const std::vector<float>& samples, int channels, int from, int to)
{
    const long frames = static_cast<long>(samples.size()) / channels;
    std::vector<float> resampled(static_cast<size_t>(std::lround(double(frames) * to / from) * channels));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t made = 0;
    EXPECT_EQ(soxr_oneshot(from, to, static_cast<unsigned>(channels), samples.data(), static_cast<size_t>(frames),
                           nullptr, resampled.data(), resampled.size() / static_cast<size_t>(channels), &made, &io,
                           &quality, nullptr),
              nullptr);
    return resampled;
}

class ParallelSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(ParallelSweep, IsValidGaplessAndNoWorseAtTheSeams)
{
    const SweepCase& sweep = GetParam();
    TempDir folder;
    const long frames = std::lround(sweep.seconds * sweep.sampleRate);
    WriteSound(folder / "in.wav", SF_FORMAT_WAV | sweep.format, sweep.channels, sweep.sampleRate,
               MakeMaterial(sweep.material, sweep.channels, sweep.sampleRate, frames));
    ASSERT_EQ(Encode(folder / "in.wav", folder / "many.mp3", sweep, sweep.threads), 0);
    const Mp3Report report = CheckMp3(folder / "many.mp3");
    // One run of an input LAME resamples is measured on the same samples the threads were given:
    // the input resampled the same way first.
    std::vector<float> input = ReadSound(folder / "in.wav");
    if (report.sampleRate != sweep.sampleRate) {
        input = Resampled(input, sweep.channels, sweep.sampleRate, report.sampleRate);
        WriteSound(folder / "resampled.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, sweep.channels, report.sampleRate, input);
    }
    ASSERT_EQ(Encode(report.sampleRate != sweep.sampleRate ? folder / "resampled.wav" : folder / "in.wav",
                     folder / "one.mp3", sweep, 1),
              0);

    EXPECT_EQ(report.faults, std::vector<std::string>{});
    const Mpg123Result verdict = RunMpg123(folder / "many.mp3", true);
    EXPECT_EQ(verdict.exitCode, 0);
    EXPECT_EQ(verdict.error, "");
    const Mpg123Result one = RunMpg123(folder / "one.mp3");
    const Mpg123Result many = RunMpg123(folder / "many.mp3");
    // Frames too small for an info tag have none, in one run too: then no decoder can tell the
    // delay and padding from the samples.
    if (report.tagFrames < 0) {
        EXPECT_EQ(many.samples.size(), one.samples.size());
        return;
    }
    const long samples = static_cast<long>(input.size()) / sweep.channels;
    EXPECT_EQ(report.gaplessSamples(), samples);
    ASSERT_EQ(static_cast<long>(many.samples.size()), samples * sweep.channels);
    ASSERT_EQ(many.samples.size(), one.samples.size());
    const SeamLoss loss =
        WorstSeamFrame(input, one.samples, many.samples, sweep, report.sampleRate, report.frameSamples);
    EXPECT_LT(loss.decibels, SeamTolerance) << loss.where;
}

constexpr int Pcm8 = SF_FORMAT_PCM_U8;
constexpr int Pcm16 = SF_FORMAT_PCM_16;
constexpr int Pcm24 = SF_FORMAT_PCM_24;
constexpr int Float = SF_FORMAT_FLOAT;

INSTANTIATE_TEST_SUITE_P(
    Materials, ParallelSweep,
    testing::Values(
        // Noise at the default rate without -hq, and at 112 kbit/s and 48 kHz: the seams where
        // the next chunk's encoder assumed more reservoir than the joined stream had.
        SweepCase{"WhiteNoise128", Material::WhiteNoise, Pcm16, 2, 44100, 8, {"-br", "128000"}, 4},
        SweepCase{"PinkNoise112", Material::PinkNoise, Pcm16, 2, 44100, 8, {"-br", "112000"}, 4},
        SweepCase{"BrownNoise128", Material::BrownNoise, Pcm16, 2, 44100, 8, {"-br", "128000"}, 4},
        SweepCase{"BrownNoise112", Material::BrownNoise, Pcm16, 2, 44100, 8, {"-br", "112000"}, 4},
        SweepCase{"BrownNoise48kHz", Material::BrownNoise, Pcm16, 2, 48000, 8, {"-br", "128000"}, 4},
        SweepCase{"NotesOverNoise24Bit2Threads", Material::NotesOverNoise, Pcm24, 2, 44100, 8, {"-br", "128000"}, 2},
        SweepCase{"NotesOverNoise24Bit15Threads", Material::NotesOverNoise, Pcm24, 2, 44100, 8, {"-br", "128000"}, 15},
        SweepCase{"Notes24BitHighQuality", Material::Notes, Pcm24, 2, 44100, 8, {"-br", "128000", "-hq"}, 6},
        // Frames too small for the info tag.
        SweepCase{"PluckedChords8BitMono22kHz32", Material::PluckedChords, Pcm8, 1, 22050, 8, {"-br", "32000"}, 3},
        SweepCase{"PluckedChordsFloat", Material::PluckedChords, Float, 2, 44100, 8, {"-br", "192000", "-hq"}, 8},
        SweepCase{"Drums16Bit32kHz", Material::Drums, Pcm16, 2, 32000, 8, {"-br", "96000", "-hq"}, 3},
        SweepCase{"DrumsMono24Bit24kHz", Material::Drums, Pcm24, 1, 24000, 8, {"-br", "64000"}, 2},
        SweepCase{"Silence320", Material::Silence, Pcm16, 2, 44100, 8, {"-br", "320000", "-hq"}, 32},
        SweepCase{"ClippedSquare24Bit", Material::ClippedSquare, Pcm24, 2, 44100, 8, {"-br", "320000"}, 8},
        SweepCase{"ClippedSquareMono8Bit", Material::ClippedSquare, Pcm8, 1, 44100, 8, {"-br", "64000"}, 4},
        SweepCase{"WhiteNoiseFloat48kHz", Material::WhiteNoise, Float, 2, 48000, 8, {"-br", "256000"}, 16},
        SweepCase{"BrownNoiseMono", Material::BrownNoise, Pcm16, 1, 44100, 8, {"-br", "64000"}, 3},
        // Variable and average rates, where each frame's size follows the sound.
        SweepCase{"WhiteNoiseBestVariable", Material::WhiteNoise, Pcm16, 2, 44100, 8, {"-V", "0"}, 4},
        SweepCase{"PinkNoiseVariable", Material::PinkNoise, Pcm16, 2, 44100, 8, {"-V", "5"}, 6},
        SweepCase{"BrownNoiseSmallestVariable", Material::BrownNoise, Pcm16, 2, 44100, 8, {"-V", "9"}, 4},
        SweepCase{"NotesOverNoiseVariable48kHz", Material::NotesOverNoise, Pcm24, 2, 48000, 8, {"-V", "2.5", "-q", "0"}, 8},
        SweepCase{"DrumsMonoVariable24kHz", Material::Drums, Pcm24, 1, 24000, 8, {"-V", "4"}, 3},
        SweepCase{"PluckedChordsVariable8BitMono22kHz", Material::PluckedChords, Pcm8, 1, 22050, 8, {"-V", "9"}, 3},
        SweepCase{"SilenceVariable", Material::Silence, Pcm16, 2, 44100, 8, {"-V", "2"}, 16},
        SweepCase{"ClippedSquareVariable", Material::ClippedSquare, Pcm24, 2, 44100, 8, {"-V", "0", "-m", "s"}, 8},
        SweepCase{"WhiteNoiseAverage96", Material::WhiteNoise, Pcm16, 2, 44100, 8, {"-abr", "96"}, 4},
        SweepCase{"NotesOverNoiseAverage256", Material::NotesOverNoise, Float, 2, 44100, 8, {"-abr", "256", "-hq"}, 6},
        SweepCase{"BrownNoiseMonoAverage32kHz", Material::BrownNoise, Pcm16, 1, 32000, 8, {"-abr", "64", "-m", "m"}, 3},
        SweepCase{"PinkNoise96kHzResampled", Material::PinkNoise, Pcm24, 2, 96000, 3, {"-br", "128000"}, 4},
        SweepCase{"Notes96kHzResampled", Material::Notes, Pcm24, 2, 96000, 8, {"-br", "128000"}, 4},
        SweepCase{"Drums88kHzResampled", Material::Drums, Pcm16, 2, 88200, 8, {"-br", "128000", "-hq"}, 3},
        SweepCase{"PluckedChordsMonoLowered32", Material::PluckedChords, Pcm16, 1, 44100, 8.37, {"-br", "32000"}, 3},
        SweepCase{"NotesMonoLowered48", Material::Notes, Pcm16, 1, 44100, 8.37, {"-br", "48000"}, 3},
        SweepCase{"BrownNoiseStereoLowered80", Material::BrownNoise, Pcm16, 2, 44100, 8, {"-br", "80000", "-hq"}, 4},
        SweepCase{"NotesOverNoiseVariable96kHz", Material::NotesOverNoise, Pcm24, 2, 96000, 8, {"-V", "2"}, 4}),
    [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

} // namespace
