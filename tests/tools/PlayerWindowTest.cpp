// The player's window, driven in process through its buttons, with a silent sink that keeps
// time: the current entry marked, an unplayable one marked with its reason and passed over,
// pause holding the place and stop going back to the start.

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tools/winplay3/PlayerWindow.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>

namespace {

class PlayerWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 1); }

    // WAVE files, which the player plays as well; the tone keeps each one going past the test.
    std::string Sound(const std::string& name)
    {
        WriteTone(folder / name, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 20});
        return folder / name;
    }

    QPushButton* Button(const PlayerWindow& window, const QString& text)
    {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    static QString Entry(const PlayerWindow& window, int row)
    {
        const QAbstractItemModel* model = window.findChild<QTreeView*>()->model();
        return model->index(row, 0).data().toString();
    }

    static QString Time(const PlayerWindow& window) { return window.findChild<QLabel*>()->text(); }

    TempDir folder;
};

TEST_F(PlayerWindowTest, NextAndPreviousPassOverWhatCannotBePlayed)
{
    const std::string a = Sound("a.wav"), missing = folder / "gone.wav", b = Sound("b.wav");
    PlayerWindow window(PlayList({a, missing, b}), false);
    // Every row change below (marks, reasons, tags read) keeps the model's contract.
    QAbstractItemModelTester tester(window.findChild<QTreeView*>()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.Start();
    EXPECT_TRUE(Entry(window, 0).startsWith(QStringLiteral("\u25B6 a.wav"))) << Entry(window, 0).toStdString();

    Button(window, QStringLiteral("Next"))->click();
    ASSERT_TRUE(Eventually([&] { return Entry(window, 2).startsWith(QStringLiteral("\u25B6 ")); },
                           std::chrono::seconds(10), "the third entry marked playing"));
    EXPECT_EQ(Entry(window, 1), QStringLiteral("   gone.wav  (not found)"));
    EXPECT_TRUE(Entry(window, 0).startsWith(QStringLiteral("   a.wav"))) << Entry(window, 0).toStdString();

    Button(window, QStringLiteral("Previous"))->click();
    EXPECT_TRUE(Entry(window, 0).startsWith(QStringLiteral("\u25B6 a.wav"))) << Entry(window, 0).toStdString();
    EXPECT_FALSE(Entry(window, 1).startsWith(QStringLiteral("\u25B6 ")));
}

TEST_F(PlayerWindowTest, PauseHoldsThePlaceAndStopGoesBackToTheStart)
{
    PlayerWindow window(PlayList({Sound("a.wav")}), false);
    window.Start();
    ASSERT_TRUE(Eventually([&] { return Time(window) == QStringLiteral("0:01 / 0:20"); }, std::chrono::seconds(10),
                           "the clock at 0:01 / 0:20"))
        << Time(window).toStdString();

    Button(window, QStringLiteral("Pause"))->click();
    ASSERT_NE(Button(window, QStringLiteral("Play")), nullptr);
    QTest::qWait(300); // a tick of the clock shows where it paused
    const QString paused = Time(window);
    QTest::qWait(1200);
    EXPECT_EQ(Time(window), paused);

    Button(window, QStringLiteral("Stop"))->click();
    EXPECT_TRUE(Eventually([&] { return Time(window).startsWith(QStringLiteral("0:00")); }, std::chrono::seconds(10),
                           "the clock back at 0:00"));
    Button(window, QStringLiteral("Play"))->click();
    EXPECT_NE(Button(window, QStringLiteral("Pause")), nullptr);
}

} // namespace
