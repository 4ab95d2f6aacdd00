// The progress window over an encoding on several threads: one bar for the whole file that
// reaches its end, and Cancel in the middle, with every thread busy, stops them all and leaves
// no output.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tools/l3enc/Encoding.h"
#include "tools/l3enc/CancelSignals.h"
#include "tools/l3enc/ProgressWindow.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>

namespace {

class ParallelProgress : public testing::Test {
protected:
    std::unique_ptr<Encoding> Open(double seconds)
    {
        WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, seconds});
        EncoderSettings settings;
        settings.quality = 2;
        settings.threads = 4;
        return OpenEncoding(folder / "in.wav", folder / "out.mp3", settings, warnings);
    }

    TempDir folder;
    std::vector<std::string> warnings;
};

TEST_F(ParallelProgress, OneBarForTheWholeFileReachesItsEnd)
{
    {
        const std::unique_ptr<Encoding> encoding = Open(30);
        ProgressWindow window(*encoding, QStringLiteral("in.wav"), CancelRequested);
        std::vector<int> shown;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { shown.push_back(window.findChild<QProgressBar*>()->value()); });
        sampler.start(20);

        EXPECT_TRUE(window.Run());
        EXPECT_EQ(window.findChild<QProgressBar*>()->value(), 1000);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out.mp3"));
}

TEST_F(ParallelProgress, CancelWithEveryThreadBusyStopsThemAllAndLeavesNoOutput)
{
    {
        const std::unique_ptr<Encoding> encoding = Open(240);
        ProgressWindow window(*encoding, QStringLiteral("in.wav"), CancelRequested);
        auto* bar = window.findChild<QProgressBar*>();
        int shownWhenCancelled = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (bar->value() > 0 && shownWhenCancelled < 0) {
                shownWhenCancelled = bar->value();
                window.findChild<QPushButton*>()->click();
            }
        });
        poll.start(5);

        EXPECT_FALSE(window.Run());
        EXPECT_GT(shownWhenCancelled, 0);
        EXPECT_LT(shownWhenCancelled, 1000);
    }
    // The encoding is gone, and with it every thread: nothing of the output is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1); // in.wav only
}

} // namespace
