// winplay3.exe whose last entry cannot be played: the playbin reports such a file twice, and the
// second report, arriving after the end of the list, once marked entry -1 and killed the player.

#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerEndTest, ALastEntryThatCannotBePlayedEndsTheListOnce)
{
    TempDir folder;
    const std::string missing = folder / "gone.wav";
    ToolRun run("winplay3.exe", {folder.WriteFile("list.m3u", missing + "\r\n")},
                {"SONVALE_AUDIO_SINK=fakesink sync=true", "SONVALE_PLAYER_QUIT_AT_END=1",
                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_EQ(run.output(), "playing 1: " + missing + "\nskipped 1: " + missing + ": not found\nend of list\n");
}

} // namespace
