// winplay3.exe on the playlists other programs write: LF line ends, #EXTM3U directives and
// entries relative to the list's folder, which the player resolves there, wherever it runs; a
// byte-order mark and file URLs.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>

namespace {

TEST(PlayerListFileTest, PlaysAnExtendedLfListWithEntriesRelativeToItsFolder)
{
    TempDir folder;
    for (const std::string name : {"a", "sub/b"}) {
        WriteTone(folder.WriteFile(name + ".wav", ""), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5});
        ASSERT_EQ(ToolRun("l3enc.exe", {folder / (name + ".wav"), folder / (name + ".mp3")}).Finish(), 0);
    }
    const std::string list = folder.WriteFile("lists/party.m3u",
                                              "#EXTM3U\n#EXTINF:1,Artist - A\n../a.mp3\n"
                                              "#EXTINF:1,Artist - B\n../sub/b.mp3\n");
    ASSERT_NE(std::filesystem::current_path(), folder / "lists");

    ToolRun run("winplay3.exe", {list}, {"SONVALE_AUDIO_SINK=fakesink sync=true", "SONVALE_PLAYER_QUIT_AT_END=1"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    const std::string a = folder / "lists/../a.mp3", b = folder / "lists/../sub/b.mp3";
    EXPECT_EQ(run.output(),
              "playing 1: " + a + "\nended 1: " + a + "\nplaying 2: " + b + "\nended 2: " + b + "\nend of list\n");
}

// The header behind a byte-order mark still makes the list an extended one, and a file URL names
// its file by the decoded path.
TEST(PlayerListFileTest, PlaysFileUrlsOfAListWithAByteOrderMark)
{
    TempDir folder;
    const std::string wav = folder / "my music/caf\xc3\xa9.wav", mp3 = folder / "my music/caf\xc3\xa9.mp3";
    WriteTone(folder.WriteFile("my music/caf\xc3\xa9.wav", ""), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5});
    ASSERT_EQ(ToolRun("l3enc.exe", {wav, mp3}).Finish(), 0);
    const std::string list = folder.WriteFile("party.m3u8", "\xef\xbb\xbf#EXTM3U\n#EXTINF:1,A\nfile://" +
                                                                folder.path() + "/my%20music/caf%C3%A9.mp3\n");

    ToolRun run("winplay3.exe", {list}, {"SONVALE_AUDIO_SINK=fakesink sync=true", "SONVALE_PLAYER_QUIT_AT_END=1"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_EQ(run.output(), "playing 1: " + mp3 + "\nended 1: " + mp3 + "\nend of list\n");
}

} // namespace
