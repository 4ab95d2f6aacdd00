// The resampler is a module the encoder loads only for an input it resamples on its threads: any
// other run starts without libsoxr and the threads' library it brings; and with the module
// missing or broken, such an input fails with a line that says why and leaves no output, while
// every other input encodes as before.

#include "tests/support/TempDir.h"
#include "tests/tools/EncoderCopy.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Six seconds on two threads: long enough for two chunks, so a 96 kHz input is resampled whole
// first.
const std::vector<std::string> TwoThreads = {"-br", "128000", "-mt", "2"};

std::string WriteInput(const TempDir& folder, int sampleRate)
{
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, sampleRate, 6});
    return folder / "in.wav";
}

std::vector<std::string> Arguments(const std::string& input, const std::string& output)
{
    std::vector<std::string> arguments = {input, output};
    arguments.insert(arguments.end(), TwoThreads.begin(), TwoThreads.end());
    return arguments;
}

struct RateCase {
    std::string name;
    int sampleRate;
    bool resampled;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class EncoderResamplerLibraries : public testing::TestWithParam<RateCase> {};

TEST_P(EncoderResamplerLibraries, LibsoxrIsLoadedOnlyForAnInputItResamples)
{
    TempDir folder;
    ToolRun run("l3enc.exe", Arguments(WriteInput(folder, GetParam().sampleRate), folder / "out.mp3"),
                ListLoadedLibraries(folder));

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_TRUE(fs::is_regular_file(folder / "out.mp3"));
    const std::string loaded = LoadedLibraries(folder);
    EXPECT_NE(loaded.find("libsndfile.so"), std::string::npos) << "the loader's list is empty";
    EXPECT_EQ(loaded.find("libsoxr.so") != std::string::npos, GetParam().resampled);
    EXPECT_EQ(loaded.find("libgomp.so") != std::string::npos, GetParam().resampled);
}

INSTANTIATE_TEST_SUITE_P(Rates, EncoderResamplerLibraries,
                         testing::Values(RateCase{"Encoded44kHz", 44100, false}, RateCase{"Resampled96kHz", 96000, true}),
                         [](const auto& info) { return info.param.name; });

class EncoderWithoutItsResampler : public testing::TestWithParam<ModuleCase> {
protected:
    TempDir folder;
    const std::string encoder = CopyEncoderWithModule(folder, SONVALE_RESAMPLER_MODULE, GetParam());
};

TEST_P(EncoderWithoutItsResampler, FailsOnAResampledInputSayingWhyAndLeavesNoOutput)
{
    TempDir outputs;
    ToolRun run(encoder, Arguments(WriteInput(folder, 96000), outputs / "out.mp3"));

    EXPECT_EQ(run.Finish(), 10);
    const std::string said = run.error();
    const std::string line = "l3enc.exe: the encoder failed (its resampler did not load: ";
    EXPECT_TRUE(said.starts_with(line) && said.ends_with(")\n")) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(FolderNames(outputs.path()), std::vector<std::string>{});
}

TEST_P(EncoderWithoutItsResampler, EncodesAnInputItDoesNotResample)
{
    ToolRun run(encoder, Arguments(WriteInput(folder, 44100), folder / "out.mp3"));

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_TRUE(fs::is_regular_file(folder / "out.mp3"));
}

INSTANTIATE_TEST_SUITE_P(
    Modules, EncoderWithoutItsResampler,
    testing::Values(ModuleCase{"Missing", [](const std::string&) {}, "sonvale_l3enc_resampler.so: cannot open"},
                    ModuleCase{"WithoutItsEntry",
                               [](const std::string& path) { fs::copy_file(SONVALE_WINDOW_MODULE, path); },
                               "undefined symbol: SonvaleOpenResampler"}),
    [](const auto& info) { return info.param.name; });

} // namespace
