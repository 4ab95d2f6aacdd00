// The encoder's progress window, driven in process: it names the file, moves its bar while the
// encoder runs a chunk at a time, and Cancel stops it with no output left.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tools/l3enc/Mp3Encoder.h"
#include "tools/l3enc/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>

namespace {

// Each test writes a WAVE file, runs an encoder through the progress window and then checks the
// bar, the result of Run() and the files left in the folder. Run() blocks until the encoding
// finishes or is cancelled, so whatever must happen meanwhile is set up before it.
class ProgressWindowTest : public testing::Test {
protected:
    // Writes only the input; the encoding itself happens in Run().
    void Encode(double seconds) { WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, seconds}); }

    TempDir folder;
    std::vector<std::string> warnings;
};

TEST_F(ProgressWindowTest, ShowsTheFileAndFinishes)
{
    Encode(2);
    {
        Mp3Encoder encoder(folder / "in.wav", folder / "out.mp3", {}, warnings);
        ProgressWindow window(encoder, QStringLiteral("in.wav"));
        EXPECT_EQ(window.findChild<QLabel*>()->text(), QStringLiteral("in.wav"));

        EXPECT_TRUE(window.Run());
        EXPECT_EQ(window.findChild<QProgressBar*>()->value(), 1000);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out.mp3"));
}

TEST_F(ProgressWindowTest, CancelStopsWhileEncodingAndLeavesNoOutput)
{
    // Two minutes of sound, so that the encoder is still busy when Cancel comes after 300 ms.
    Encode(120);
    {
        Mp3Encoder encoder(folder / "in.wav", folder / "out.mp3", {}, warnings);
        ProgressWindow window(encoder, QStringLiteral("in.wav"));
        auto* bar = window.findChild<QProgressBar*>();
        // Stays -1 if the timer does not fire during Run(), which then fails the check for more
        // than 0.
        int shownWhenCancelled = -1;
        QTimer::singleShot(300, &window, [&] {
            shownWhenCancelled = bar->value();
            window.findChild<QPushButton*>()->click();
        });

        EXPECT_FALSE(window.Run());
        EXPECT_GT(shownWhenCancelled, 0);
        EXPECT_LT(shownWhenCancelled, 1000);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1); // in.wav only
}

} // namespace
