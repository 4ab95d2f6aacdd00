// Switching modes: the controls each mode sets up, and the last folders written and read.

#include "platform/vcl/TestSeam.h"
#include "tests/multimedia/TestDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SonvaleFixture.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Checks what a click on the tab row does to the form: the controls, masks and filters of the mode
// entered, the folder stored for the mode left, and the cases where nothing may change. The
// table-driven fixture brings the form into one mode, clicks to another and compares the result
// with a row of expected values, once with the browsed folder present and once with it removed.
// Separate tests cover other input events, stored folders that cannot be used and failing
// settings. Values stored before Start shape the form's opening state, while later ones are seen
// by the next switch.
class ModeSwitchTest : public SonvaleTest {
protected:
    // Leaves exactly one item in the list in any mode. One file is made for each mode's mask, so a
    // single name passes the filter, and clicking it before BitBtn1 adds it.
    void FillList()
    {
        const std::string folder = Form1->FileListBox1->directory();
        for (const char* name : {"/a.mp3", "/a.mid", "/a.wav"})
            WriteFileOver(folder + name, "");
        // The files were just made, so the file list has to read the folder again before item 0
        // can be clicked.
        Form1->FileListBox1->Update();
        Form1->FileListBox1->ClickItem(0);
        Form1->BitBtn1->Click();
    }
};

// What the form should show once a mode has been entered.
struct ModeView {
    int mode;
    const char* caption;
    bool edit1Visible;
    const char* toolValue; // nullptr: mode 1 has no tool folder
    const char* mask;
    const char* dialogFilter;
    bool timer;
};

// Indexed by mode number, so the rows must stay in the order 0, 1, 2.
const ModeView Modes[] = {
    {0, "Winplay location:", true, "location", "*.mp3", "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*", false},
    {1, "", false, nullptr, "*.mid", "MultiMedia Playlists (*.m3m)|*.m3m|All files (*.*)|*.*", true},
    {2, "L3enc location:", true, "locenc", "*.wav", "MP3 Encode Lists (*.m3e)|*.m3e|All files (*.*)|*.*", false},
};
// The settings value that holds each mode's last folder, in the same order as Modes.
const char* const LastValues[] = {"last", "lastmid", "lastenc"};

struct Switch {
    int from;
    int to;
};

// Gives names such as From0To1. They are also used as test names, so they may hold only letters,
// digits and underscores.
std::string CaseName(const Switch& s) { return "From" + std::to_string(s.from) + "To" + std::to_string(s.to); }
void PrintTo(const Switch& s, std::ostream* os) { *os << CaseName(s); }

class ModeSwitchTableTest : public ModeSwitchTest, public testing::WithParamInterface<Switch> {
protected:
    // Starts in the mode left, browsing fromFolder with a list that has a selection, so that
    // Delete is enabled, and a file open in the player; the mode entered has toFolder stored as
    // its last folder.
    void StartInTheModeLeft()
    {
        Store("location", start.MakeDir("wp3") + "/");
        Store("locenc", start.MakeDir("l3") + "/");
        Start();
        if (from != 0)
            Form1->TabSet1->ClickTab(from);
        // The click above may already have stored a folder for mode 0. Clearing all three values
        // and then setting only the one for the mode entered makes any other change come from the
        // switch under test.
        for (const char* name : LastValues)
            Store(name, "");
        Store(LastValues[to], toFolder);
        // FillList writes into the folder being browsed, so the browser has to be moved first.
        Form1->DirectoryListBox1->setDirectory(fromFolder);
        FillList();
        Form1->ListBox1->ClickItem(0);
        // Shows that Delete was enabled before the switch; without this, finding it disabled
        // afterwards would prove nothing.
        ASSERT_TRUE(Form1->BitBtn3->enabled());
        // FillList has just made this a.mid. The open file is what entering mode 1 has to clear
        // from the player.
        Form1->Player->setFileName(fromFolder + "/a.mid");
        Form1->Player->Open();
    }

    // The argument is the folder that should have been stored for the mode left: the browsed one,
    // or its nearest remaining parent if it was removed.
    void ExpectTheModeEntered(const std::string& storedForTheModeLeft)
    {
        const ModeView& entered = Modes[to];
        // For a switch from 0 to 2, "last" must hold the folder just left, "lastenc" still the
        // folder stored beforehand, and "lastmid" must stay empty.
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(Stored(LastValues[mode]), mode == from ? storedForTheModeLeft
                                                : mode == to ? toFolder
                                                             : "")
                << LastValues[mode];
        EXPECT_EQ(Form1->DirectoryListBox1->directory(), toFolder);
        EXPECT_EQ(Form1->playing->caption(), entered.caption);
        EXPECT_EQ(Form1->Edit1->visible(), entered.edit1Visible);
        // Mode 1 has no tool, so Edit1's text is not compared there, but ToolLocated must have
        // been reset from the mode before.
        if (entered.toolValue) {
            EXPECT_EQ(Form1->Edit1->text(), Stored(entered.toolValue));
            EXPECT_TRUE(Form1->ToolLocated);
        } else {
            EXPECT_FALSE(Form1->ToolLocated);
        }
        EXPECT_EQ(Form1->play->visible(), to == 0);
        EXPECT_EQ(Form1->playmid->visible(), to == 1);
        EXPECT_EQ(Form1->encode->visible(), to == 2);
        // The new mode starts with an empty list and no file chosen, so there is nothing to play,
        // encode, add or delete.
        for (TControl* button : {(TControl*)Form1->play, (TControl*)Form1->encode, (TControl*)Form1->playmid,
                                 (TControl*)Form1->BitBtn1, (TControl*)Form1->BitBtn3})
            EXPECT_FALSE(button->enabled());
        EXPECT_EQ(Form1->ListBox1->items().count(), 0);
        EXPECT_EQ(Form1->FileListBox1->mask(), entered.mask);
        EXPECT_EQ(Form1->OpenDialog1->filter(), entered.dialogFilter);
        EXPECT_EQ(Form1->SaveDialog1->filter(), entered.dialogFilter);
        EXPECT_EQ(Form1->Timer1->enabled(), entered.timer);
        EXPECT_EQ(Form1->Edit2->text(), std::to_string(to));
        EXPECT_EQ(Form1->TabSet1->tabIndex(), to);
        if (to == 1) {
            EXPECT_EQ(Form1->Player->fileName(), "") << "multimedia play mode starts with no file in the player";
        }
    }

    const int from = GetParam().from;
    const int to = GetParam().to;
    const std::string fromFolder = start.MakeDir("from");
    const std::string toFolder = start.MakeDir("to");
    UseTestDevices devices_;
};

TEST_P(ModeSwitchTableTest, SetsUpTheModeEnteredAndStoresOnlyTheFolderOfTheModeLeft)
{
    // An ASSERT that fails inside the helper only leaves the helper. This wrapper ends the test as
    // well, so the switch is not judged from a half-built start.
    ASSERT_NO_FATAL_FAILURE(StartInTheModeLeft());
    Form1->TabSet1->ClickTab(to);
    ExpectTheModeEntered(fromFolder);
    for (const auto& box : MessageBoxes())
        ADD_FAILURE() << box.text;
}

// A mode switch always completes: the browsed folder removed under the browser is reported once,
// the nearest folder still there is stored for the mode left, and every step of the switch runs.
TEST_P(ModeSwitchTableTest, WithTheBrowsedFolderGoneReportsOnceAndCompletes)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheModeLeft());
    std::filesystem::remove_all(fromFolder);
    Form1->TabSet1->ClickTab(to);
    // The removed folder lay directly below the start folder, which makes the start folder the
    // nearest one left.
    ExpectTheModeEntered(start.path());
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "File not found.");
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
}

// The six ordered pairs of different modes. A click on the tab already selected is tested
// separately, because it must not run the switch at all.
INSTANTIATE_TEST_SUITE_P(AllTransitions, ModeSwitchTableTest,
                         testing::Values(Switch{0, 1}, Switch{0, 2}, Switch{1, 0}, Switch{1, 2}, Switch{2, 0},
                                         Switch{2, 1}),
                         [](const auto& info) { return CaseName(info.param); });

// Only a click changes the mode: the wheel and the other mouse buttons over the tab row, Tab
// through the window and the arrow keys leave the mode, the list and the hive as they were.
TEST_F(ModeSwitchTest, NeitherTheWheelNorTheKeysChangeTheMode)
{
    Start();
    Form1->Show();
    // Focus and Tab only work in an active window, so the test waits for activation before sending
    // keys.
    QApplication::setActiveWindow(Form1->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->widget()));
    FillList();
    // The whole settings file is kept for comparison, so a write to any value would show.
    const std::string hive = ReadFile(TRegistry::HivePath());
    auto* row = static_cast<QTabBar*>(Form1->TabSet1->widget());

    // A delta of 120 is one wheel notch. Two notches one way and three back could end on tab 0
    // again, so the tab index alone would not reveal a switch in between; the emptied list and the
    // changed hive would.
    for (const int notch : {-120, -120, 120, 120, 120}) {
        const QPointF at = row->tabRect(1).center();
        QWheelEvent wheel(at, row->mapToGlobal(at), {}, {0, notch}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(row, &wheel);
    }
    // Gives the Tab presses a defined control to start from.
    Form1->DirectoryListBox1->widget()->setFocus();
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(row->hasFocus()) << "after " << press + 1 << " presses of Tab";
    }
    // Sent straight to the row although Tab never reaches it, so the keys must have no effect even
    // if it receives them.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(row, key);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(row, button, {}, row->tabRect(2).center());

    EXPECT_EQ(Form1->TabSet1->tabIndex(), 0);
    EXPECT_EQ(Form1->Edit2->text(), "0");
    EXPECT_EQ(Form1->ListBox1->items().count(), 1);
    EXPECT_EQ(ReadFile(TRegistry::HivePath()), hive);
}

TEST_F(ModeSwitchTest, AClickOnTheSelectedTabChangesNothing)
{
    Start();
    FillList();
    Form1->TabSet1->ClickTab(0);
    EXPECT_EQ(Form1->ListBox1->items().count(), 1);
    // This is the state after starting, which differs from a switch into mode 0: that sets the
    // caption "Winplay location:" and stops the timer. Finding neither shows that the switch did
    // not run.
    EXPECT_EQ(Form1->playing->caption(), "");
    EXPECT_TRUE(Form1->Timer1->enabled());
    EXPECT_EQ(Stored("last"), "");
}

TEST_F(ModeSwitchTest, GoingToAnotherModeAndBackReturnsToTheFolderLeft)
{
    const std::string stored = start.MakeDir("stored");
    const std::string browsed = start.MakeDir("browsed");
    Store("last", stored);
    Start();
    // The browser moves away from the stored folder, so coming back to browsed proves that leaving
    // mode 0 overwrote the old value.
    Form1->DirectoryListBox1->setDirectory(browsed);
    Form1->TabSet1->ClickTab(1);
    Form1->DirectoryListBox1->setDirectory(start.path());
    Form1->TabSet1->ClickTab(0);
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), browsed);
    EXPECT_EQ(Stored("lastmid"), start.path());
}

TEST_F(ModeSwitchTest, AMissingOrDeletedLastFolderLeavesTheBrowserButTheMaskChanges)
{
    const std::string here = start.MakeDir("here");
    // This folder is never created. Nothing is stored for mode 1, so the two clicks below cover a
    // missing value first and then a folder that does not exist.
    Store("lastenc", start / "deleted");
    Start();
    Form1->DirectoryListBox1->setDirectory(here);
    Form1->TabSet1->ClickTab(1);
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), here);
    Form1->TabSet1->ClickTab(2);
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), here);
    EXPECT_EQ(Form1->FileListBox1->mask(), "*.wav");
    // A last folder that cannot be used is passed over silently, unlike a browsed folder that
    // disappears.
    EXPECT_TRUE(MessageBoxes().empty());
}

// A folder that can be entered but not listed is reported at each switch, and the file list takes
// the new mode's mask all the same: it lists nothing there, and the next folder with that mask.
TEST_F(ModeSwitchTest, InAFolderThatCannotBeListedTheMaskStillChanges)
{
    const std::string locked = start.MakeDir("locked");
    const std::string media = start.MakeDir("media");
    for (const char* name : {"media/a.mid", "media/b.txt", "media/c.wav"})
        start.WriteFile(name, "");
    // With 0711, users other than the owner may enter the folder but not read its names.
    std::filesystem::permissions(locked, std::filesystem::perms(0711));
    // The check runs as another user, who has to reach these folders and write the settings.
    for (const std::string& folder : {config.path(), start.path(), media})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        // The browser opens in the current folder, so the form already starts in the locked one.
        if (chdir(locked.c_str()) != 0)
            return false;
        Store("lastenc", media);
        Start();
        TFileListBox* files = Form1->FileListBox1;
        Form1->TabSet1->ClickTab(1);
        const bool stayedEmpty = Form1->DirectoryListBox1->directory() == locked && files->mask() == "*.mid" &&
                                 files->items().count() == 0;
        Form1->TabSet1->ClickTab(2);
        const auto boxes = MessageBoxes();
        // Three reports are expected over the start and the two switches, all with the same text.
        // The media folder holds one file of each kind, so c.wav alone shows that the *.wav mask
        // was in force when that folder was listed.
        return stayedEmpty && boxes.size() == 3 &&
               std::all_of(boxes.begin(), boxes.end(),
                           [](const auto& box) { return box.text == "File access denied."; }) &&
               Form1->DirectoryListBox1->directory() == media && files->mask() == "*.wav" &&
               files->items().count() == 1 && files->items()[0] == "c.wav";
    }));
}

TEST_F(ModeSwitchTest, EmptyStoredToolFoldersLeaveEdit1EmptyAndTheToolUnknown)
{
    StoreNoToolFolders();
    Start();
    Form1->TabSet1->ClickTab(2);
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_FALSE(Form1->ToolLocated);
    Form1->TabSet1->ClickTab(0);
    // The caption appears although no folder is known, so it depends on the mode and not on the
    // tool being found.
    EXPECT_EQ(Form1->playing->caption(), "Winplay location:");
    EXPECT_FALSE(Form1->ToolLocated);
}

TEST_F(ModeSwitchTest, AFolderConfirmedInOptionsReachesEdit1AtOnceAndInTheOtherMode)
{
    StoreNoToolFolders();
    Start();
    Form3->Button1->Click();
    EXPECT_EQ(Form1->Edit1->text(), start.path() + "/");
    // The two modes read their tool folder from different values, and both were empty at the
    // start. The same text here means that the one confirmation reached both.
    Form1->TabSet1->ClickTab(2);
    EXPECT_EQ(Form1->Edit1->text(), start.path() + "/");
    Form1->TabSet1->ClickTab(0);
    EXPECT_EQ(Form1->Edit1->text(), start.path() + "/");
    EXPECT_TRUE(Form1->ToolLocated);
}

// A failing settings step is reported, and the rest of the switch still runs, so the tab row,
// Edit2 and the controls agree on the mode entered.
TEST_F(ModeSwitchTest, AFailingSettingsStepIsReportedAndTheSwitchStillCompletes)
{
    Store("locenc", start.MakeDir("l3") + "/");
    Start();
    // Written after Start, so that only the switch meets the bad value: a number where the tool
    // folder's text is expected. It also replaces the valid folder stored above.
    WriteFileOver(TRegistry::HivePath(),
                  "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                  "\"locenc\"=dword:00000001\n");
    Form1->TabSet1->ClickTab(2);

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Invalid data type for 'locenc'.");
    // The folder left is stored despite the unreadable value, so one failing step does not cancel
    // the others.
    EXPECT_EQ(Stored("last"), start.path());
    EXPECT_EQ(Form1->Edit2->text(), "2");
    EXPECT_TRUE(Form1->encode->visible());
    // The folder could not be read, so the field stays empty and the tool counts as not located.
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_FALSE(Form1->ToolLocated);
}

} // namespace
