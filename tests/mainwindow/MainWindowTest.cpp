// Start-up, the main window's layout and state, closing, and the menu commands.

#include "platform/vcl/TestSeam.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SonvaleFixture.h"

#include <QApplication>
#include <QTest>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <QTimer>
#include <QWidget>

namespace {

// Starts the program under varied conditions, then checks the window it shows, what it reports in
// message boxes and what it leaves in the hive on closing. The tests prepare folders and stored
// values first, call Start, then act through the forms' controls. Folders without read permission
// are tested in a child process under another user, whose verdict comes back as a single bool.
// Shared state is the hive, the current folder, which the browser opens at when no usable last
// folder is stored, and the global forms.
class MainWindowTest : public SonvaleTest {};

// Counts rather than finds, so that a second window with the same title is noticed. Qt's list also
// holds hidden windows, hence the visibility test.
int VisibleWindowsNamed(const QString& caption)
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->isVisible() && window->windowTitle() == caption;
    return count;
}

TEST_F(MainWindowTest, FirstStartCreatesTheHiveAndShowsTheStartState)
{
    Start();
    EXPECT_TRUE(std::filesystem::exists(TRegistry::HivePath()));
    EXPECT_EQ(Application->title(), "Olven Sonvale 1.2");
    EXPECT_EQ(Application->mainForm(), Form1);
    EXPECT_EQ(Form1->caption(), "Olven Sonvale v1.2");
    EXPECT_EQ(Form1->clientWidth(), 445);
    EXPECT_EQ(Form1->clientHeight(), 290);

    EXPECT_EQ(Form1->TabSet1->tabIndex(), 0);
    EXPECT_EQ(Form1->Edit2->text(), "0");
    EXPECT_EQ(Form1->Edit1->text(), BuiltToolsFolder()) << "the program finds its own tools";
    EXPECT_EQ(Stored("location"), "") << "and does not store them";
    EXPECT_TRUE(Form1->Edit1->visible());
    EXPECT_TRUE(Form1->Edit1->readOnly());
    // The caption and the timer differ from what a later switch back to mode 0 sets: then the
    // caption is "Winplay location:" and the timer is off.
    EXPECT_EQ(Form1->playing->caption(), "");
    EXPECT_TRUE(Form1->play->visible());
    EXPECT_FALSE(Form1->encode->visible());
    EXPECT_FALSE(Form1->playmid->visible());
    for (TControl* button : {(TControl*)Form1->play, (TControl*)Form1->encode, (TControl*)Form1->playmid,
                             (TControl*)Form1->BitBtn1, (TControl*)Form1->BitBtn3})
        EXPECT_FALSE(button->enabled());
    EXPECT_EQ(Form1->ListBox1->items().count(), 0);
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), start.path());
    EXPECT_EQ(Form1->FileListBox1->mask(), "*.mp3");
    EXPECT_EQ(Form1->OpenDialog1->filter(), "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*");
    EXPECT_EQ(Form1->SaveDialog1->filter(), "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*");
    EXPECT_TRUE(Form1->Timer1->enabled());
    EXPECT_EQ(Form1->Timer1->interval(), 2000);
    EXPECT_EQ(Form1->AppExec1->owner(), Form1);
    EXPECT_FALSE(Form1->AppExec1->Wait());
    EXPECT_EQ(Form1->AppExec1->WindowState(), TWindowState::wsNormal);
    EXPECT_TRUE(Form1->ToolLocated);
    EXPECT_FALSE(Form3->visible());
    EXPECT_FALSE(AboutBox->visible());
    EXPECT_TRUE(MessageBoxes().empty());
}

// Linux lists the files mapped into the process in this file, one mapping to a line. A part of the
// name is enough, so the version suffix can be left out. If the file cannot be opened, the loop
// never runs and the result is false.
bool LibraryLoaded(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos)
            return true;
    }
    return false;
}

// The media layer's GStreamer comes with the first device opened, not with the program.
TEST_F(MainWindowTest, StartsAndShowsItsWindowWithoutGstreamer)
{
    Start();
    Form1->Show();
    // Runs the work queued by showing the window, so that a library loaded there would be seen
    // too.
    QApplication::processEvents();
    ASSERT_TRUE(Form1->visible());
    EXPECT_FALSE(LibraryLoaded("libgstreamer-1.0"));
}

TEST_F(MainWindowTest, StoredFoldersAreLoadedAtStart)
{
    const std::string music = start.MakeDir("music");
    start.WriteFile("music/a.mp3", "");
    // Must not appear in the list below, which shows that the folder is read with the mask of mode
    // 0.
    start.WriteFile("music/b.wav", "");
    const std::string player = start.MakeDir("wp3") + "/";
    Store("location", player);
    Store("last", music);
    Start();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Form1->Edit1->text(), player);
    EXPECT_TRUE(Form1->ToolLocated);
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), music);
    ASSERT_EQ(Form1->FileListBox1->items().count(), 1);
    EXPECT_EQ(Form1->FileListBox1->items()[0], "a.mp3");
}

TEST_F(MainWindowTest, ALastFolderDeletedSinceIsIgnoredWithoutAMessage)
{
    // A path that was never created, so the browser stays in the start folder.
    Store("last", start / "gone");
    Start();
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), start.path());
    EXPECT_TRUE(MessageBoxes().empty());
}

// A last folder that exists but cannot be read is reported, and start-up goes on: the tool
// folder and the dialogs' filters are still set.
TEST_F(MainWindowTest, ALastFolderThatCannotBeReadIsReportedAndStartUpGoesOn)
{
    const std::string unreadable = start.MakeDir("unreadable");
    // Mode 0311 takes the read permission from everyone, the owner included, but leaves the folder
    // enterable. Root would not be held back by it, hence the unprivileged user below.
    std::filesystem::permissions(unreadable, std::filesystem::perms(0311));
    for (const std::string& folder : {config.path(), start.path()})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        // The root folder exists for the child's user as well, so the tool folder is found
        // whatever the permissions of the test's own folders.
        Store("location", "/");
        Store("last", unreadable);
        Start();
        const auto boxes = MessageBoxes();
        return boxes.size() == 1 && boxes[0].text == "File access denied." &&
               Form1->DirectoryListBox1->directory() == start.path() && Form1->ToolLocated &&
               Form1->OpenDialog1->filter() == "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*";
    }));
}

// Start-up always finishes: a start folder that can be entered but not listed is reported once in
// the error box, and the window opens with the tool folder and the dialogs' filters set.
class UnlistableStartFolderTest : public MainWindowTest {
protected:
    // Call it in the child, with the current folder already set to the one under test. True means
    // exactly one error box with the given text, both dialogs created, the tool located and the
    // filter set. The order of the conditions matters: the box count is checked before the first
    // box is read.
    bool StartsAndReports(const std::string& text)
    {
        Store("location", "/");
        Start();
        const auto boxes = MessageBoxes();
        const bool started = boxes.size() == 1 && boxes[0].icon == TMessageIcon::Error && boxes[0].text == text &&
                             Form3 && AboutBox && Form1->ToolLocated &&
                             Form1->SaveDialog1->filter() == "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*";
        // The child's exit status says only that it failed; this says what it met.
        if (!started) {
            for (const auto& box : boxes)
                std::fprintf(stderr, "error box: %s\n", box.text.c_str());
            std::fprintf(stderr, "tool located: %d\n", Form1->ToolLocated ? 1 : 0);
        }
        return started;
    }
};

TEST_F(UnlistableStartFolderTest, AFolderThatMayBeEnteredButNotRead)
{
    const std::string locked = start.MakeDir("locked");
    std::filesystem::permissions(locked, std::filesystem::perms(0711));
    for (const std::string& folder : {config.path(), start.path()})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        // The && keeps the program from starting in the wrong folder if the change of folder
        // fails.
        return chdir(locked.c_str()) == 0 && StartsAndReports("File access denied.") &&
               Form1->DirectoryListBox1->directory() == locked;
    }));
}

// The file list takes the MP3 mask though the start folder cannot be listed, so the folder moved
// to next shows its MP3 files only.
TEST_F(UnlistableStartFolderTest, TheNextFolderIsListedWithTheMp3Mask)
{
    const std::string locked = start.MakeDir("locked");
    const std::string music = start.MakeDir("music");
    start.WriteFile("music/a.mp3", "");
    start.WriteFile("music/b.txt", "");
    std::filesystem::permissions(locked, std::filesystem::perms(0711));
    // music is opened up as well, because the child's user has to list it after leaving the locked
    // folder.
    for (const std::string& folder : {config.path(), start.path(), music})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        if (chdir(locked.c_str()) != 0 || !StartsAndReports("File access denied."))
            return false;
        TFileListBox* files = Form1->FileListBox1;
        // Has to be taken before the browser moves on, since the move fills the list.
        const bool emptyWithTheMask = files->mask() == "*.mp3" && files->items().count() == 0;
        if (!emptyWithTheMask)
            std::fprintf(stderr, "in the start folder: mask %s, %d files\n", files->mask().c_str(),
                         files->items().count());
        Form1->DirectoryListBox1->setDirectory(music);
        if (files->items().count() != 1 || files->items()[0] != "a.mp3")
            std::fprintf(stderr, "in %s: %d files\n", music.c_str(), files->items().count());
        return emptyWithTheMask && files->items().count() == 1 && files->items()[0] == "a.mp3";
    }));
}

TEST_F(UnlistableStartFolderTest, AFolderWhosePathIsLongerThanTheSystemTakes)
{
    // 200 characters stay below the usual limit of 255 for one name, so only the length of the
    // whole path is at issue.
    const std::string level(200, 'd');
    // The current folder changes in the child alone, so the test process stays where it was.
    EXPECT_TRUE(PassesInChild([&] {
        // Goes down by relative names, since the system refuses an absolute path this long. Each
        // round adds 201 characters, the name and its slash: from a start path of 20 and a
        // PATH_MAX of 4096, the 21st round reaches 4241 and ends the loop.
        for (size_t length = start.path().size(); length <= PATH_MAX; length += level.size() + 1) {
            if (mkdir(level.c_str(), 0755) != 0 || chdir(level.c_str()) != 0)
                return false;
        }
        return StartsAndReports("I/O error 206.");
    }));
    // Deeper than a path can name: std::filesystem cannot remove it, rm can.
    EXPECT_EQ(std::system(("rm -rf '" + start.path() + "/" + level + "'").c_str()), 0);
}

TEST_F(MainWindowTest, TheSubmenusShowTheStoredToolFoldersEachTimeTheyDropDown)
{
    Start();
    Form1->Winplay32->Click();
    Form1->L3enc1->Click();
    EXPECT_EQ(Form1->loc->caption(), BuiltToolsFolder()) << "the program's own tools while none are stored";
    EXPECT_EQ(Form1->l3loc->caption(), BuiltToolsFolder());
    // Written straight to the hive between the two clicks, so the captions can only follow if each
    // drop-down reads the values again.
    Store("location", "/opt/wp3/");
    Store("locenc", "/opt/l3/");
    Form1->Winplay32->Click();
    Form1->L3enc1->Click();
    EXPECT_EQ(Form1->loc->caption(), "/opt/wp3/");
    EXPECT_EQ(Form1->l3loc->caption(), "/opt/l3/");
    EXPECT_EQ(Form1->Edit1->text(), BuiltToolsFolder()) << "Edit1 is loaded at start and on mode switches only";
}

// mode is the text put into Edit2, and written names the one value that closing must then fill.
struct CloseCase {
    const char* mode;
    const char* written;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << "Mode" << c.mode; }

class ClosingTest : public MainWindowTest, public testing::WithParamInterface<CloseCase> {};

// Both ways of closing write the last folder of the mode in Edit2, and no other value.
TEST_P(ClosingTest, ExitAndTheCloseBoxWriteExactlyTheCurrentModesLastFolder)
{
    for (bool byExit : {true, false}) {
        // Clears what the previous way of closing wrote, so that the second round cannot pass on
        // the first one's value.
        std::filesystem::remove(TRegistry::HivePath());
        std::filesystem::current_path(start.path()); // the Options dialog's browsers moved it
        Restart();
        // Sets the mode number without a click on the tab row, so no switch stores a folder and
        // Edit2 alone decides which value is written.
        Form1->Edit2->setText(GetParam().mode);
        if (byExit)
            Form1->Exit1->Click();
        else
            Form1->widget()->close();
        EXPECT_TRUE(Application->terminated());
        // One side is made a std::string so that the texts are compared and not the pointers.
        for (const char* name : {"last", "lastmid", "lastenc"})
            EXPECT_EQ(Stored(name), name == std::string(GetParam().written) ? start.path() : "")
                << name << (byExit ? " by Exit" : " by the close box");
    }
}

// Three modes, each closed in both ways inside the test, under the names Mode0, Mode1 and Mode2.
INSTANTIATE_TEST_SUITE_P(Modes, ClosingTest,
                         testing::Values(CloseCase{"0", "last"}, CloseCase{"1", "lastmid"},
                                         CloseCase{"2", "lastenc"}),
                         [](const auto& info) { return std::string("Mode") + info.param.mode; });

// The quit request ends the message loop as it is: closing does not run a second time.
TEST_F(MainWindowTest, TheLoopEndsAtTheQuitRequestWithoutClosingAgain)
{
    const std::string elsewhere = start.MakeDir("elsewhere");
    Start();
    Form1->Show();
    Form3->Show();
    Form1->Exit1->Click();
    // Moved after the exit has stored the start folder: a second closing would overwrite "last"
    // with this one.
    Form1->DirectoryListBox1->setDirectory(elsewhere);
    // A guard against a loop that never ends: after ten seconds it returns 1 and the check below
    // fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    // The quit was requested before the loop began, so it has to be remembered until then. Form3
    // is still open and must not keep the loop alive.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(Stored("last"), start.path());
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithTheDialogsOpen)
{
    Start();
    Form1->Options1->Click();
    Form1->About1->Click();
    Form1->Exit1->Click();
    EXPECT_TRUE(Application->terminated());
    EXPECT_EQ(Stored("last"), start.path());
}

TEST_F(MainWindowTest, AFailedWriteOnClosingIsReportedAndTheProgramStillEnds)
{
    Start();
    // Spoiled after the start, so only the write on closing meets it.
    WriteFileOver(TRegistry::HivePath(), "not a hive\n");
    Form1->Exit1->Click();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
    EXPECT_EQ(MessageBoxes()[0].caption, "Olven Sonvale 1.2");
    EXPECT_EQ(MessageBoxes()[0].text, "Failed to set data for 'last'.");
    EXPECT_TRUE(Application->terminated());
    // The failed write must leave the file exactly as it was.
    EXPECT_EQ(ReadFile(TRegistry::HivePath()), "not a hive\n");
}

TEST_F(MainWindowTest, OptionsAndAboutAreShownWithoutBeingModal)
{
    Start();
    Form1->Show();
    Form1->Options1->Click();
    EXPECT_TRUE(Form3->visible());
    EXPECT_FALSE(Form3->widget()->isModal());
    Form1->About1->Click();
    // Brings the main window back in front. Otherwise the About box would still be active, and the
    // second click would prove nothing.
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->widget()));
    Form1->About1->Click();
    // The second click has to reuse the box already open, not add another.
    EXPECT_EQ(VisibleWindowsNamed("About"), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(AboutBox->widget())) << "shown again, the About box comes to the front";
    EXPECT_TRUE(Form1->visible());
}

TEST_F(MainWindowTest, AHiveThatCannotBeReadIsReportedOnceAtStartByItsPath)
{
    // The program has not run yet, so the folder of the hive may not exist.
    std::filesystem::create_directories(std::filesystem::path(TRegistry::HivePath()).parent_path());
    WriteFileOver(TRegistry::HivePath(), "not a hive\n");
    Start();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
    EXPECT_EQ(MessageBoxes()[0].text, "Cannot read the settings file '" + TRegistry::HivePath() +
                                          "': it is not in the registry export format.");
    EXPECT_EQ(Form1->Edit1->text(), BuiltToolsFolder()) << "as at a first start";
    EXPECT_EQ(Form3->Edit1->text(), "-br 128000 -hq");
    // A switch normally stores the folder left. Here it must not replace a file that could not be
    // read, as the next check shows.
    Form1->TabSet1->ClickTab(1);
    EXPECT_EQ(ReadFile(TRegistry::HivePath()), "not a hive\n");
}

} // namespace
