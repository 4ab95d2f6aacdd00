// The video device with no sink named: on an X display of the test's own the AVI's frames are
// shown in a window of their own; with no display the open fails with its own text, and the
// program goes on with the next file.

#include "tests/mci/MediaFiles.h"
#include "tests/mci/PlaybackFixture.h"
#include "tests/support/XServer.h"

namespace {

class VideoSinkTest : public PlaybackTest {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        unsetenv("SONVALE_VIDEO_SINK");
        ASSERT_TRUE(WriteAvi(avi, 3000));
    }

    void TearDown() override
    {
        PlaybackTest::TearDown();
        unsetenv("DISPLAY");
    }

    const std::string avi = start / "bars.avi";
    // Outlives the program, whose video sink holds a connection to it.
    const XServer x;
};

TEST_F(VideoSinkTest, AnAviShowsItsFramesOnTheDisplay)
{
    ASSERT_FALSE(x.display().empty()) << "no X server";
    setenv("DISPLAY", x.display().c_str(), 1);
    StartWith({avi});

    Form1->playmid->Click();
    ASSERT_EQ(MessageBoxes().size(), 0u) << MessageBoxes()[0].text;
    Form1->Timer1->Tick();

    // The test picture's colour bars, not a blank window.
    EXPECT_TRUE(Eventually(
        [&] {
            for (uint32_t window : x.ShownWindows())
                if (x.ColoursShown(window) >= 4)
                    return true;
            return false;
        },
        std::chrono::seconds(10), "a video window showing the colour bars"))
        << x.ShownWindows().size() << " windows shown";
    Form1->playmid->Click();
    EXPECT_TRUE(Idle());
}

TEST_F(VideoSinkTest, WithoutADisplayTheOpenFailsWithItsTextAndTheNextFilePlays)
{
    unsetenv("DISPLAY");
    const std::string good = start.WriteFile("good.wav", WaveBytes(200));
    StartWith({avi, good});

    Form1->playmid->Click();

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, avi + "\nNo video output can be opened.");
    EXPECT_TRUE(Playing("good.wav"));
    Form1->Timer1->Tick();
    EXPECT_TRUE(Eventually(Idle, std::chrono::seconds(10), "the sequence to become idle"));
    EXPECT_FALSE(Application->terminated());
}

} // namespace
