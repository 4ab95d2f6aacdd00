// One file encoded on several threads, at a constant, variable or average bit rate: the joined
// stream is valid frame by frame, decodes with no error to exactly the input's samples, sounds as
// good as one encoder's run (with its threads on fewer processors too, where the threads that
// share one lag and the others cut off the ends of their chunks), and -mt 1 is that one run byte
// for byte.

#include "tests/support/TempDir.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Mp3Decode.h"
#include "tests/tools/Mp3Val.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <lame/lame.h>
#include <sndfile.h>

#include <cmath>
#include <functional>
#include <sched.h>

namespace {

int Encode(const std::string& input, const std::string& output, std::vector<std::string> flags,
           std::function<void()> inChild = {})
{
    std::vector<std::string> arguments = {input, output};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    ToolRun run("l3enc.exe", arguments, {}, std::move(inChild));
    const int status = run.Finish();
    EXPECT_EQ(status, 0) << run.error();
    return status;
}

// The decoded stream against the input, both interleaved: the whole run's signal-to-noise ratio
// and each frame's.
struct Quality {
    double snr;
    std::vector<double> frameSnr; // NaN where the input is near silence
};

Quality Measure(const std::vector<float>& input, const std::vector<float>& decoded, int channels)
{
    const auto Ratio = [](double signal, double noise) { return 10 * std::log10(signal / std::max(noise, 1e-12)); };
    const size_t frame = 1152 * static_cast<size_t>(channels);
    Quality quality{0, {}};
    double signal = 0, noise = 0;
    for (size_t start = 0; start + frame <= input.size(); start += frame) {
        double frameSignal = 0, frameNoise = 0;
        for (size_t i = start; i < start + frame; ++i) {
            frameSignal += double{input[i]} * input[i];
            frameNoise += (double{input[i]} - decoded[i]) * (double{input[i]} - decoded[i]);
        }
        quality.frameSnr.push_back(frameSignal > 1e-3 * static_cast<double>(frame) ? Ratio(frameSignal, frameNoise)
                                                                                   : NAN);
        signal += frameSignal;
        noise += frameNoise;
    }
    quality.snr = Ratio(signal, noise);
    return quality;
}

struct QualityCase {
    std::string name;
    std::function<std::vector<float>(long frames)> make;
    std::vector<std::string> flags = {"-br", "128000", "-hq"};
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the object's bytes.
void PrintTo(const QualityCase& quality, std::ostream* out) { *out << quality.name; }

// The first processors of those this process may run on, for a child to run on alone.
std::function<void()> OnProcessors(int count)
{
    cpu_set_t allowed, chosen;
    CPU_ZERO(&chosen);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return {};
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            CPU_SET(cpu, &chosen);
    return [chosen] { sched_setaffinity(0, sizeof chosen, &chosen); };
}

class ParallelQuality : public testing::TestWithParam<QualityCase> {
protected:
    // Six threads, on the processors inChild leaves them, against one run.
    void ExpectAsGoodAsOneRun(std::function<void()> inChild)
    {
        constexpr int Rate = 44100;
        const long frames = 20L * Rate;
        TempDir folder;
        const std::vector<float> input = GetParam().make(frames);
        WriteWave(folder / "in.wav", 2, Rate, input);
        std::vector<std::string> oneThread = GetParam().flags, sixThreads = GetParam().flags;
        oneThread.insert(oneThread.end(), {"-mt", "1"});
        sixThreads.insert(sixThreads.end(), {"-mt", "6"});
        ASSERT_EQ(Encode(folder / "in.wav", folder / "one.mp3", oneThread), 0);
        ASSERT_EQ(Encode(folder / "in.wav", folder / "six.mp3", sixThreads, std::move(inChild)), 0);
        // What the encoder reads back from its own 16-bit file.
        const std::vector<float> stored = ReadSound(folder / "in.wav");

        const Mpg123Result one = RunMpg123(folder / "one.mp3");
        const Mpg123Result six = RunMpg123(folder / "six.mp3");
        ASSERT_EQ(one.samples.size(), stored.size());
        ASSERT_EQ(six.samples.size(), stored.size());
        EXPECT_EQ(CheckMp3(folder / "six.mp3").faults, std::vector<std::string>{});
        const Quality single = Measure(stored, one.samples, 2);
        const Quality parallel = Measure(stored, six.samples, 2);
        EXPECT_NEAR(parallel.snr, single.snr, 0.1);
        // Every frame, not only those around a seam: away from the seams both runs agree anyway.
        for (size_t i = 0; i < single.frameSnr.size(); ++i)
            if (!std::isnan(single.frameSnr[i])) {
                EXPECT_GT(parallel.frameSnr[i], single.frameSnr[i] - 3) << "frame " << i;
            }
    }
};

TEST_P(ParallelQuality, IsOneEncodersWithinATenthOfADecibelAndNoSeamFrameThreeWorse) { ExpectAsGoodAsOneRun({}); }

// Six threads on four processors: four of them share two, so the two alone finish first and cut
// off the ends of the chunks that lag, at seams no plan knows.
TEST_P(ParallelQuality, IsAsGoodWithTheEndsOfLaggingChunksCutOff) { ExpectAsGoodAsOneRun(OnProcessors(4)); }

INSTANTIATE_TEST_SUITE_P(
    Signals, ParallelQuality,
    testing::Values(QualityCase{"Tone", [](long frames) { return MakeMaterial(Material::Tone, 2, 44100, frames); }},
                    QualityCase{"PinkNoise", [](long frames) { return MakeMaterial(Material::PinkNoise, 2, 44100, frames); }},
                    QualityCase{"Music", [](long frames) { return MakeMaterial(Material::Notes, 2, 44100, frames); }},
                    QualityCase{"VariableMusic", [](long frames) { return MakeMaterial(Material::Notes, 2, 44100, frames); },
                                {"-V", "2"}},
                    QualityCase{"VariablePinkNoise",
                                [](long frames) { return MakeMaterial(Material::PinkNoise, 2, 44100, frames); }, {"-V", "5"}},
                    QualityCase{"VariableDrums", [](long frames) { return MakeMaterial(Material::Drums, 2, 44100, frames); },
                                {"-V", "0", "-q", "0"}},
                    QualityCase{"AverageMusic", [](long frames) { return MakeMaterial(Material::Notes, 2, 44100, frames); },
                                {"-abr", "160"}}),
    [](const testing::TestParamInfo<QualityCase>& info) { return info.param.name; });

struct StreamCase {
    std::string name;
    int channels;
    int sampleRate;
    long frames;
    std::vector<std::string> flags;
    int outputRate = 0;     // 0: the input's; LAME resamples to another
    int outputChannels = 0; // 0: the input's
};

void PrintTo(const StreamCase& stream, std::ostream* out) { *out << stream.name; }

class ParallelStream : public testing::TestWithParam<StreamCase> {};

TEST_P(ParallelStream, IsValidAndDecodesGaplessToTheInputsSamples)
{
    const StreamCase& stream = GetParam();
    TempDir folder;
    WriteWave(folder / "in.wav", stream.channels, stream.sampleRate,
              MakeMaterial(Material::Notes, stream.channels, stream.sampleRate, stream.frames));
    ASSERT_EQ(Encode(folder / "in.wav", folder / "out.mp3", stream.flags), 0);

    const long outputRate = stream.outputRate ? stream.outputRate : stream.sampleRate;
    // A resampled input's length at the new rate is rounded to the nearest sample.
    const long samples = std::lround(static_cast<double>(stream.frames) * outputRate / stream.sampleRate);
    const Mp3Report report = CheckMp3(folder / "out.mp3");
    EXPECT_EQ(report.faults, std::vector<std::string>{});
    EXPECT_EQ(report.sampleRate, outputRate);
    EXPECT_EQ(report.gaplessSamples(), samples);
    // mp3val doubts that a file of a few frames is MP3 at all.
    if (report.audioFrames >= 10) {
        EXPECT_EQ(Mp3valProblems(folder / "out.mp3"), std::vector<std::string>{});
    }
    const Mpg123Result verdict = RunMpg123(folder / "out.mp3", true);
    EXPECT_EQ(verdict.exitCode, 0);
    EXPECT_EQ(verdict.error, "");
    EXPECT_EQ(report.channels, stream.outputChannels ? stream.outputChannels : stream.channels);
    EXPECT_EQ(static_cast<long>(RunMpg123(folder / "out.mp3").samples.size()), samples * report.channels);
    // GStreamer's decoder gives a few samples of an empty stream.
    if (samples > 0) {
        EXPECT_EQ(static_cast<long>(Decode(folder / "out.mp3").samples.size()), samples);
    }
}

// The smallest chunk is two seconds of whole frames.
constexpr long MinChunk = 77 * 1152;

INSTANTIATE_TEST_SUITE_P(
    Edges, ParallelStream,
    testing::Values(StreamCase{"NoSamples", 2, 44100, 0, {"-mt", "4"}},
                    StreamCase{"LessThanAFrame", 2, 44100, 1000, {"-mt", "4"}},
                    StreamCase{"ExactlyOneChunk", 2, 44100, MinChunk, {"-mt", "2"}},
                    StreamCase{"TwoWholeChunks", 2, 44100, 2 * MinChunk, {"-mt", "2"}},
                    StreamCase{"TwoChunksAndASample", 2, 44100, 2 * MinChunk + 1, {"-mt", "2"}},
                    StreamCase{"Mono", 1, 44100, 10 * 44100, {"-br", "64000", "-mt", "4"}},
                    StreamCase{"Stereo320", 2, 44100, 10 * 44100, {"-br", "320000", "-hq", "-mt", "4"}},
                    StreamCase{"Rate8000", 2, 8000, 6 * 8000, {"-br", "32000", "-mt", "3"}},
                    StreamCase{"Rate11025", 1, 11025, 6 * 11025, {"-br", "32000", "-mt", "3"}},
                    StreamCase{"Rate16000", 2, 16000, 6 * 16000, {"-br", "64000", "-mt", "3"}},
                    StreamCase{"Rate22050", 2, 22050, 6 * 22050, {"-br", "64000", "-mt", "3"}},
                    StreamCase{"Rate24000", 1, 24000, 6 * 24000, {"-br", "64000", "-mt", "3"}},
                    StreamCase{"Rate32000", 2, 32000, 6 * 32000, {"-br", "128000", "-mt", "3"}},
                    StreamCase{"Rate48000", 2, 48000, 6 * 48000, {"-br", "192000", "-hq", "-mt", "3"}},
                    StreamCase{"Rate96000Resampled", 2, 96000, 6 * 96000, {"-br", "128000", "-mt", "3"}, 48000},
                    StreamCase{"Rate88200ResampledRoundedUp", 2, 88200, 6 * 88200 + 1, {"-br", "128000", "-mt", "3"}, 48000},
                    StreamCase{"Rate44100MonoLoweredFor48kbits", 1, 44100, 6 * 44100 + 1, {"-br", "48000", "-mt", "3"}, 32000},
                    StreamCase{"Rate44100StereoLoweredFor80kbits", 2, 44100, 6 * 44100 + 3, {"-br", "80000", "-mt", "3"}, 32000},
                    StreamCase{"VariableRate96000Resampled", 2, 96000, 6 * 96000 + 7, {"-V", "2", "-mt", "3"}, 48000},
                    StreamCase{"Variable", 2, 44100, 10 * 44100, {"-V", "2", "-mt", "4"}},
                    StreamCase{"VariableMono", 1, 44100, 10 * 44100, {"-V", "6", "-mt", "4"}},
                    StreamCase{"VariableDownmixed", 2, 44100, 10 * 44100, {"-V", "4", "-m", "m", "-mt", "4"}, 0, 1},
                    StreamCase{"VariableRate22050", 2, 22050, 6 * 22050, {"-V", "3", "-mt", "3"}},
                    StreamCase{"VariableRate8000", 1, 8000, 6 * 8000, {"-V", "9", "-mt", "3"}},
                    StreamCase{"Average", 2, 48000, 10 * 48000, {"-abr", "192", "-mt", "4"}},
                    StreamCase{"VariableTwoChunksAndASample", 2, 44100, 2 * MinChunk + 1, {"-V", "0", "-mt", "2"}},
                    StreamCase{"MoreThreadsThanFrames", 2, 44100, 5 * 44100, {"-mt", "5000"}},
                    StreamCase{"AllProcessors", 2, 44100, 60 * 44100, {"-br", "128000", "-hq"}}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// Today's single run, written out here as the encoder has always made it: LAME over the whole
// file, its info tag put into the first frame.
std::string OneLameRun(const std::string& input, int kilobitsPerSecond, bool highQuality)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(input.c_str(), SFM_READ, &info);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, info.channels);
    lame_set_in_samplerate(lame, info.samplerate);
    lame_set_brate(lame, kilobitsPerSecond);
    if (highQuality)
        lame_set_quality(lame, 2);
    // No ID3 tag may come first: the stream must begin with the frame LAME reserves for its info
    // tag, because the replacement below starts at byte 0.
    lame_set_write_id3tag_automatic(lame, 0);
    // Fixes the settings made above, so every setter has to come before it.
    lame_init_params(lame);
    std::vector<float> samples(8192 * 2);
    // LAME's stated worst case for a call, 1.25 times the samples plus 7200: 17440 bytes for 8192
    // frames.
    std::vector<unsigned char> mp3(8192 * 5 / 4 + 7200);
    std::string stream;
    for (sf_count_t read; (read = sf_readf_float(file, samples.data(), 8192)) > 0;) {
        const int bytes = lame_encode_buffer_interleaved_ieee_float(lame, samples.data(), static_cast<int>(read),
                                                                    mp3.data(), static_cast<int>(mp3.size()));
        stream.append(reinterpret_cast<const char*>(mp3.data()), static_cast<size_t>(bytes));
    }
    // LAME holds samples back between calls; flushing encodes the remainder, without which the
    // stream's end would be lost.
    const int bytes = lame_encode_flush(lame, mp3.data(), static_cast<int>(mp3.size()));
    stream.append(reinterpret_cast<const char*>(mp3.data()), static_cast<size_t>(bytes));
    // Asked for only after the flush, when the frame count and the padding are final. It
    // overwrites the reserved first frame with as many bytes, so nothing behind it moves.
    const size_t tag = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
    stream.replace(0, tag, reinterpret_cast<const char*>(mp3.data()), tag);
    lame_close(lame);
    sf_close(file);
    return stream;
}

TEST(ParallelEncode, OneThreadIsTodaysRunByteForByte)
{
    TempDir folder;
    WriteWave(folder / "in.wav", 2, 44100, MakeMaterial(Material::Notes, 2, 44100, 30L * 44100));
    ASSERT_EQ(Encode(folder / "in.wav", folder / "out.mp3", {"-br", "128000", "-hq", "-mt", "1"}), 0);

    EXPECT_TRUE(ReadFile(folder / "out.mp3") == OneLameRun(folder / "in.wav", 128, true));
    EXPECT_EQ(CheckMp3(folder / "out.mp3").faults, std::vector<std::string>{});
}

} // namespace
