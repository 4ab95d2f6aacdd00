// The encoder's output takes its mode as any saved file does: a replaced output keeps its own,
// a new one gets what the umask leaves of 0666.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(EncoderOutputModeTest, ANewOutputFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    TempDir folder;
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5});
    fs::permissions(folder.WriteFile("old.mp3", "an older output"), fs::perms(0604));
    for (const char* output : {"new.mp3", "old.mp3"}) {
        ToolRun run("l3enc.exe", {folder / "in.wav", folder / output}, {}, [] { umask(027); });
        ASSERT_EQ(run.Finish(), 0) << run.error();
    }
    EXPECT_EQ(fs::status(folder / "new.mp3").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(folder / "old.mp3").permissions(), fs::perms(0604));
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"in.wav", "new.mp3", "old.mp3"}));
}

} // namespace
