// The player's keys and mouse, through real key and mouse events on the shown window, with the
// position and volume read back from the player: each key does what its menu item says, a click
// on the position bar seeks where it lands, a drag seeks only when let go, and a click on the
// volume bar sets the volume there.

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tools/winplay3/PlayerWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Drives one PlayerWindow in process with synthesised keys and mouse events, and judges it by
// position(), volume(), status() and list().current(). SetUp must finish first: it writes the
// sounds, shows the window, waits for it to become active and starts playback, so a test body
// begins with entry 0 under way. PositionReaches and PositionNear poll, because playing and
// seeking take time, while status, entry and volume are read straight after the event. folder is
// declared before window, so the window is destroyed first and its files outlive it.
class PlayerKeysTest : public testing::Test {
protected:
    // Set before the first window is made, replacing any inherited value. With sync=true the sink
    // follows the clock; without it the 20 s would rush by and positions would mean nothing.
    static void SetUpTestSuite() { setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 1); }

    // Three 20 s tones, so no entry ends during a test.
    void SetUp() override
    {
        std::vector<std::string> paths;
        for (const std::string name : {"a.wav", "b.wav", "c.wav"}) {
            WriteTone(folder / name, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 20});
            paths.push_back(folder / name);
        }
        window = std::make_unique<PlayerWindow>(PlayList(paths), false);
        window->show();
        // Window shortcuts match only in an active window, so keys pressed earlier could be lost.
        // A failed assertion here also skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Start();
        ASSERT_TRUE(PositionReaches(500));
    }

    bool PositionReaches(int64_t milliseconds)
    {
        return Eventually([&] { return window->position() >= milliseconds; }, std::chrono::seconds(10),
                          "the position to reach " + std::to_string(milliseconds) + " ms");
    }

    // The band absorbs the time played while polling. At 1500 ms it still tells neighbouring 5 s
    // steps apart: around 5500 it spans 4000 to 7000, around 10500 it begins at 9000.
    bool PositionNear(int64_t milliseconds, int64_t within = 1500)
    {
        return Eventually([&] { return std::abs(window->position() - milliseconds) <= within; },
                          std::chrono::seconds(10), "the position near " + std::to_string(milliseconds) + " ms");
    }

    // Sends the key to the window itself, whichever child has the focus.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
    }

    // Finds a bar by its accessible name, so renaming that in the player breaks these tests. It
    // returns a reference and so throws when nothing matches, which gtest reports as a failure.
    QSlider& Bar(const QString& name = QStringLiteral("Position"))
    {
        for (QSlider* bar : window->findChildren<QSlider*>())
            if (bar->accessibleName() == name)
                return *bar;
        throw std::runtime_error("no bar named " + name.toStdString());
    }
    // Always measured on the position bar: at a width of 400, a fraction of 0.75 gives x = 300.
    QPoint AtFraction(double fraction) { return {int(Bar().width() * fraction), Bar().height() / 2}; }

    TempDir folder;
    std::unique_ptr<PlayerWindow> window;
};

TEST_F(PlayerKeysTest, SpacePausesAndResumes)
{
    Press(Qt::Key_Space);
    EXPECT_EQ(window->status(), PlayerWindow::Status::Paused);
    const int64_t paused = window->position();
    QTest::qWait(700);
    // Had playback gone on, the position would have gained about 700 ms; 100 ms allows for a late
    // reading.
    EXPECT_LE(window->position(), paused + 100);

    Press(Qt::Key_Space);
    EXPECT_EQ(window->status(), PlayerWindow::Status::Playing);
    EXPECT_TRUE(PositionReaches(paused + 400));
}

TEST_F(PlayerKeysTest, LeftAndRightSeekFiveSeconds)
{
    const int64_t start = window->position();
    Press(Qt::Key_Right);
    ASSERT_TRUE(PositionNear(start + 5000)) << window->position();
    Press(Qt::Key_Right);
    ASSERT_TRUE(PositionNear(start + 10000)) << window->position();
    Press(Qt::Key_Left);
    EXPECT_TRUE(PositionNear(start + 5000)) << window->position();
    // Not before the start of the entry.
    Press(Qt::Key_Left);
    // From about 5.5 s the first press lands near 0.5 s, so this second one would fall below zero
    // and has to stop at the start.
    Press(Qt::Key_Left);
    EXPECT_TRUE(PositionNear(0, 1000)) << window->position();
}

// One key press with the zero-based entry before and after it. The name becomes part of the test's
// name, so it must hold only letters, digits or underscores.
struct EntryKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int from;
    int to;
};

// Found by gtest through argument-dependent lookup, so it has to stay in EntryKey's namespace.
void PrintTo(const EntryKey& key, std::ostream* out) { *out << key.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time beside the fixture's.
class PlayerEntryKeysTest : public PlayerKeysTest, public testing::WithParamInterface<EntryKey> {};

TEST_P(PlayerEntryKeysTest, MovesToTheNeighbouringEntry)
{
    // A single Next() is all the preparation there is, so from can be 0 or 1; the assertion stops
    // a row that asks for more.
    if (GetParam().from != 0) {
        window->Next();
        ASSERT_EQ(window->list().current(), GetParam().from);
    }
    Press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(window->list().current(), GetParam().to);
    EXPECT_EQ(window->status(), PlayerWindow::Status::Playing);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayerEntryKeysTest,
                         testing::Values(EntryKey{"PageDown", Qt::Key_PageDown, Qt::NoModifier, 0, 1},
                                         EntryKey{"PageUp", Qt::Key_PageUp, Qt::NoModifier, 1, 0},
                                         EntryKey{"CtrlRight", Qt::Key_Right, Qt::ControlModifier, 0, 1},
                                         EntryKey{"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, 1, 0},
                                         EntryKey{"PageUpOnTheFirst", Qt::Key_PageUp, Qt::NoModifier, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerKeysTest, ReturnPlaysTheEntrySelectedWithTheArrowKeys)
{
    QTreeView* entries = window->findChild<QTreeView*>();
    entries->setFocus();
    QTest::keyClick(entries, Qt::Key_Down);
    QTest::keyClick(entries, Qt::Key_Down);
    // The arrows move only the selection; entry 0 stays current until Return.
    EXPECT_EQ(window->list().current(), 0);

    QTest::keyClick(entries, Qt::Key_Return);
    EXPECT_EQ(window->list().current(), 2);
}

TEST_F(PlayerKeysTest, EscapeAndCtrlQClose)
{
    Press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // Closing has only hidden the window, so the same one can be shown again for the second key,
    // once it is active.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PlayerKeysTest, PlusAndMinusStepTheVolumeWithinItsRange)
{
    QSlider& volume = Bar(QStringLiteral("Volume"));
    Press(Qt::Key_Minus);
    Press(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(window->volume(), 0.9);
    EXPECT_EQ(volume.value(), 90);
    Press(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(window->volume(), 0.95);
    EXPECT_EQ(volume.value(), 95);
    // Not past the ends, and the playing entry plays on.
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Plus);
    // From 0.95 the first step of 0.05 reaches 1.0 and the other two must change nothing. Going
    // down, 20 steps reach 0 and the last 5 of the 25 must hold there.
    EXPECT_DOUBLE_EQ(window->volume(), 1.0);
    for (int i = 0; i < 25; ++i)
        Press(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(window->volume(), 0.0);
    EXPECT_EQ(volume.value(), 0);
    EXPECT_EQ(window->status(), PlayerWindow::Status::Playing);
}

TEST_F(PlayerKeysTest, AClickOnTheVolumeBarSetsTheVolumeWhereItLands)
{
    QSlider& volume = Bar(QStringLiteral("Volume"));
    // Multiplying first matters in integers: 120 * 3 / 10 is 36, while 3 / 10 alone would be 0.
    const QPoint at(volume.width() * 3 / 10, volume.height() / 2);
    QTest::mouseClick(&volume, Qt::LeftButton, {}, at);
    EXPECT_NEAR(window->volume(), 0.3, 0.1);
    EXPECT_EQ(window->volume(), volume.value() / 100.0);
    EXPECT_EQ(window->list().current(), 0);
}

TEST_F(PlayerKeysTest, ThePlayMenuNamesEveryKey)
{
    QStringList keys;
    // toString() gives the portable names by default, so the comparison doesn't depend on the
    // locale.
    for (QAction* action : window->findChild<QMenuBar*>()->findChild<QMenu*>()->actions())
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString();
    for (const char* key :
         {"Space", "Left", "Right", "PgUp", "PgDown", "Ctrl+Left", "Ctrl+Right", "Return", "Esc", "Ctrl+Q", "+", "-"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key << " in " << keys.join(' ').toStdString();
}

TEST_F(PlayerKeysTest, AClickOnThePositionBarSeeksWhereItLands)
{
    // On a 20 s tone 0.75 means 15 s and the later 0.25 means 5 s, so both directions are tried.
    QTest::mouseClick(&Bar(), Qt::LeftButton, {}, AtFraction(0.75));
    EXPECT_TRUE(PositionNear(15000)) << window->position();

    QTest::mouseClick(&Bar(), Qt::LeftButton, {}, AtFraction(0.25));
    EXPECT_TRUE(PositionNear(5000)) << window->position();
}

TEST_F(PlayerKeysTest, ADragSeeksWhenLetGo)
{
    QTest::mousePress(&Bar(), Qt::LeftButton, {}, AtFraction(0.1));
    QTest::mouseMove(&Bar(), AtFraction(0.3));
    QTest::mouseMove(&Bar(), AtFraction(0.5));
    QTest::qWait(500);
    // The moves to 0.3 and 0.5 stand for 6 s and 10 s, both above this limit, while undisturbed
    // playback would be only about a second in.
    EXPECT_LT(window->position(), 5000) << "seeked before the drag ended";

    QTest::mouseRelease(&Bar(), Qt::LeftButton, {}, AtFraction(0.5));
    EXPECT_TRUE(PositionNear(10000)) << window->position();
}

} // namespace
