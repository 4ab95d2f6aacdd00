// The tags are read and written through TagLib in a module the encoder loads only for an input
// that may hold tags: a WAVE file without a tag chunk, or with only an empty LIST chunk, and any
// run with --no-tag start without TagLib and write no ID3 tag; and with the module missing, a
// tagged input fails with a line that says why and leaves no output, while an untagged one
// encodes as before.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/SoundTags.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

enum class Input { Untagged, EmptyList, InfoTagged, UntaggedFlac };

// A second of a tone; the empty LIST chunk as some writers leave it at the end, its type alone.
std::string WriteInput(const TempDir& folder, Input input)
{
    const std::string path = folder / (input == Input::UntaggedFlac ? "in.flac" : "in.wav");
    WriteTone(path,
              {input == Input::UntaggedFlac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
               44100, 1});
    if (input == Input::InfoTagged)
        WriteTags(path, TagPlace::WaveInfo, {"Wave title", "Wave artist", "", "", "", "", "", "", "", "", ""});
    if (input == Input::EmptyList) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0, std::ios::end);
        file.write("LIST\4\0\0\0INFO", 12);
        const uint32_t riffSize = static_cast<uint32_t>(file.tellp()) - 8;
        const char size[4] = {static_cast<char>(riffSize), static_cast<char>(riffSize >> 8),
                              static_cast<char>(riffSize >> 16), static_cast<char>(riffSize >> 24)};
        file.seekp(4);
        file.write(size, 4);
    }
    return path;
}

struct LibrariesCase {
    std::string name;
    Input input;
    std::vector<std::string> flags;
    bool tagLib; // whether the run loads TagLib
    bool tagged; // whether the MP3 starts with an ID3 tag
};

void PrintTo(const LibrariesCase& c, std::ostream* out) { *out << c.name; }

class EncoderTagLibraries : public testing::TestWithParam<LibrariesCase> {};

TEST_P(EncoderTagLibraries, TagLibIsLoadedOnlyForAnInputThatMayHoldTags)
{
    TempDir folder;
    std::vector<std::string> arguments = {WriteInput(folder, GetParam().input), folder / "out.mp3"};
    arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
    ToolRun run("l3enc.exe", arguments, ListLoadedLibraries(folder));

    ASSERT_EQ(run.Finish(), 0) << run.error();
    const std::string loaded = LoadedLibraries(folder);
    EXPECT_NE(loaded.find("libsndfile.so"), std::string::npos) << "the loader's list is empty";
    EXPECT_EQ(loaded.find("libtag.so") != std::string::npos, GetParam().tagLib);
    EXPECT_EQ(ReadFile(folder / "out.mp3").starts_with("ID3"), GetParam().tagged);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EncoderTagLibraries,
                         testing::Values(LibrariesCase{"WaveWithoutTags", Input::Untagged, {}, false, false},
                                         LibrariesCase{"WaveWithAnEmptyList", Input::EmptyList, {}, false, false},
                                         LibrariesCase{"WaveInfoTagged", Input::InfoTagged, {}, true, true},
                                         LibrariesCase{"WaveInfoTaggedNoTagFlag", Input::InfoTagged, {"--no-tag"}, false, false},
                                         LibrariesCase{"FlacWithoutTags", Input::UntaggedFlac, {}, true, false}),
                         [](const auto& info) { return info.param.name; });

// A copy of the encoder in a folder of the test's own, where its tags' module is missing.
class EncoderWithoutItsTagModule : public testing::Test {
protected:
    void SetUp() override { fs::copy_file(ToolPath("l3enc.exe"), encoder); }

    TempDir folder;
    const std::string encoder = folder.MakeDir("tools") + "/l3enc.exe";
};

TEST_F(EncoderWithoutItsTagModule, FailsOnATaggedInputSayingWhyAndLeavesNoOutput)
{
    TempDir outputs;
    ToolRun run(encoder, {WriteInput(folder, Input::InfoTagged), outputs / "out.mp3"});

    EXPECT_EQ(run.Finish(), 10);
    const std::string said = run.error();
    EXPECT_TRUE(said.starts_with("l3enc.exe: the encoder failed (its tag reader did not load: ") &&
                said.ends_with(")\n"))
        << said;
    EXPECT_NE(said.find("sonvale_l3enc_tags.so: cannot open"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(FolderNames(outputs.path()), std::vector<std::string>{});
}

TEST_F(EncoderWithoutItsTagModule, EncodesAnInputWithoutTags)
{
    ToolRun run(encoder, {WriteInput(folder, Input::EmptyList), folder / "out.mp3"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_TRUE(fs::is_regular_file(folder / "out.mp3"));
}

} // namespace
