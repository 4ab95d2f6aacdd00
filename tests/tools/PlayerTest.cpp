// winplay3.exe as PLAY starts it: the list file's entries played in order through silent sinks,
// each one that cannot be played skipped with its reason.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// Runs winplay3.exe as a child process on list files in a temporary folder, and judges it by its
// exit status, standard output and standard error. Before each test the fixture encodes two tones
// with l3enc.exe and adds a file that holds no sound; a failed encoding ends the test before the
// player starts. These settings give the player a sink that drops the sound but keeps time, and
// have it quit at the end of the list so that Finish() can collect its status.
const std::vector<std::string> SilentQuitting = {"SONVALE_AUDIO_SINK=fakesink sync=true",
                                                 "SONVALE_PLAYER_QUIT_AT_END=1"};

class PlayerTest : public testing::Test {
protected:
    // Two short MP3 files made by our encoder.
    void SetUp() override
    {
        for (const std::string name : {"a", "b"}) {
            WriteTone(folder / (name + ".wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5});
            ASSERT_EQ(ToolRun("l3enc.exe", {folder / (name + ".wav"), folder / (name + ".mp3")}).Finish(), 0);
        }
        // Exists under an MP3 name but holds text, so it fails when its type is looked for, unlike
        // a missing file.
        folder.WriteFile("junk.mp3", "not a sound\n");
    }

    TempDir folder;
};

TEST_F(PlayerTest, PlaysACrLfListToTheEndInOrderSkippingWhatCannotBePlayed)
{
    const std::string a = folder / "a.mp3", b = folder / "b.mp3", missing = folder / "gone.mp3",
                      junk = folder / "junk.mp3";
    // The good entry comes last to show that playing goes on after both kinds of failure.
    const std::string list = folder.WriteFile("list.m3u", a + "\r\n" + missing + "\r\n" + junk + "\r\n" + b + "\r\n");

    ToolRun run("winplay3.exe", {list}, SilentQuitting);

    ASSERT_EQ(run.Finish(), 0) << run.error();
    // Comparing every line also catches an entry reported twice or out of order. The reason given
    // for the junk file is GStreamer's own wording.
    EXPECT_EQ(Lines(run.output()), (std::vector<std::string>{
                                       "playing 1: " + a,
                                       "ended 1: " + a,
                                       "playing 2: " + missing,
                                       "skipped 2: " + missing + ": not found",
                                       "playing 3: " + junk,
                                       "skipped 3: " + junk + ": Could not determine type of stream.",
                                       "playing 4: " + b,
                                       "ended 4: " + b,
                                       "end of list",
                                   }));
}

TEST_F(PlayerTest, ReadsTheListOnceAtStart)
{
    const std::string a = folder / "a.mp3", b = folder / "b.mp3";
    const std::string list = folder.WriteFile("list.m3u", a + "\r\n" + b + "\r\n");

    ToolRun run("winplay3.exe", {list}, SilentQuitting);
    // The first entry playing proves the list has been read; overwriting it sooner could change
    // what the player loads.
    ASSERT_TRUE(run.WaitForOutput("playing 1: "));
    WriteFileOver(list, folder / "junk.mp3" + "\r\n");

    ASSERT_EQ(run.Finish(), 0) << run.error();
    // The new list has one line, so b can only end as entry 2 if the old list is still in use.
    EXPECT_NE(run.output().find("ended 2: " + b + "\n"), std::string::npos) << run.output();
}

TEST_F(PlayerTest, ListThatCannotBeReadIsSaid)
{
    ToolRun run("winplay3.exe", {folder / "none.m3u"}, SilentQuitting);

    EXPECT_EQ(run.Finish(), 1);
    EXPECT_NE(run.error().find("winplay3.exe: cannot play the list " + folder / "none.m3u" + ": File not found\n"),
              std::string::npos)
        << run.error();
}

TEST_F(PlayerTest, ASinkDescriptionThatDoesNotParseIsSaid)
{
    // The entry itself is playable, which leaves the sink as the only cause of failure.
    folder.WriteFile("list.m3u", folder / "a.mp3" + "\r\n");
    ToolRun run("winplay3.exe", {folder / "list.m3u"},
                {"SONVALE_AUDIO_SINK=no-such-sink", "SONVALE_PLAYER_QUIT_AT_END=1"});

    EXPECT_EQ(run.Finish(), 1);
    EXPECT_NE(run.error().find(": SONVALE_AUDIO_SINK: no element \"no-such-sink\"\n"), std::string::npos)
        << run.error();
}

} // namespace
