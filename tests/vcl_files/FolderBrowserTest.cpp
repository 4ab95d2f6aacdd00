/*
 * Tests the drive box, folder browser, file list and filter box working together. Moving the
 * browser also moves the process's current folder, the file list and the drive shown; choosing a
 * drive moves the browser, and choosing a filter sets the file list's mask. The browser's entries
 * are the levels of the current path from the root down, followed by the subfolders. Calls from
 * code report a failure by throwing EInOutError, while an entry opened as a user would open it
 * reports to the application's message box.
 */
#include "platform/rtl/InOutError.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/TestSeam.h"
#include "platform/win32/Drives.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/vcl_files/FilesFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The path levels the browser should show above the subfolders: "/tmp/x/Music" gives "/", "tmp",
// "x", "Music". relative_path drops the root, so it is put in by hand.
std::vector<std::string> Levels(const std::string& folder)
{
    std::vector<std::string> levels{"/"};
    for (const auto& part : std::filesystem::path(folder).relative_path())
        levels.push_back(part.string());
    return levels;
}

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The four controls linked as a window links them.
class FolderBrowserTest : public FilesFixture {
protected:
    FolderBrowserTest()
    {
        // The links run one way in code: the drive box is given the browser, and the browser and
        // the filter box are both given the file list.
        drives->setDirList(dirs);
        dirs->setFileList(files);
        filter->setFileList(files);
        // Notes the folder as it stands during the call, so a test can tell whether the handler
        // ran before or after the move.
        dirs->OnDblClick = [this](TObject*) {
            ++dblClicks;
            folderOnDblClick = dirs->directory();
        };
        temp.WriteFile("Music/a.mp3", "");
        temp.WriteFile("Music/b.MP3", "");
        temp.WriteFile("Music/c.wav", "");
        // The names mix capitals and small letters to show the sorting, and .cache is there to be
        // left out as hidden.
        for (const char* folder : {"Music/rock", "Music/Jazz", "Music/.cache", "Music/blues"})
            temp.MakeDir(folder);
        music = temp / "Music";
    }

    // Searches path levels and subfolders alike and gives the first match, so a level of the path
    // wins over a subfolder of the same name. A name not found gives the number of entries, one
    // past the last.
    int IndexOfEntry(const std::string& name) const
    {
        const auto entries = dirs->entries();
        return int(std::find(entries.begin(), entries.end(), name) - entries.begin());
    }

    TDriveComboBox* drives = new TDriveComboBox(form);
    TDirectoryListBox* dirs = new TDirectoryListBox(form);
    TFileListBox* files = new TFileListBox(form);
    TFilterComboBox* filter = new TFilterComboBox(form);
    std::string music;
    int dblClicks = 0;
    std::string folderOnDblClick;
};

TEST_F(FolderBrowserTest, StartsInTheCurrentFolder)
{
    EXPECT_EQ(dirs->directory(), std::filesystem::current_path().string());
    EXPECT_EQ(files->directory(), dirs->directory());
    EXPECT_EQ(drives->drive(), DriveOf(dirs->directory(), MountedDrives()));
}

TEST_F(FolderBrowserTest, MovingEntersTheFolderAndMovesTheLinkedControls)
{
    // The trailing separator and the ".." are both resolved before the folder is stored: this must
    // come out as plain Music.
    dirs->setDirectory(music + "/rock/../");
    EXPECT_EQ(dirs->directory(), music);
    EXPECT_EQ(std::filesystem::current_path(), music);
    EXPECT_EQ(dirs->entries(), Joined(Levels(music), {"blues", "Jazz", "rock"}));
    EXPECT_EQ(files->directory(), music);
    EXPECT_EQ(Items(files->items()), (std::vector<std::string>{"a.mp3", "b.MP3", "c.wav"}));
    EXPECT_EQ(drives->drive(), DriveOf(music, MountedDrives()));
}

TEST_F(FolderBrowserTest, RootHasOneSeparator)
{
    dirs->setDirectory("/");
    EXPECT_EQ(dirs->entries().front(), "/");
    EXPECT_EQ(files->directory(), "/");
    EXPECT_EQ(drives->drive(), "/");
    // Joining a name to the root must not double the separator: the result is "/tmp", not "//tmp".
    dirs->EnterEntry(IndexOfEntry("tmp"));
    EXPECT_EQ(dirs->directory(), "/tmp");
    EXPECT_EQ(std::filesystem::current_path(), "/tmp");
    // Entry 0 is the root whatever the current folder is, so this goes straight back to the top.
    dirs->EnterEntry(0);
    EXPECT_EQ(dirs->directory(), "/");
}

TEST_F(FolderBrowserTest, DoubleClickRunsTheHandlerThenOpensTheEntry)
{
    dirs->setDirectory(music);
    dirs->DblClickEntry(IndexOfEntry("Jazz"));
    EXPECT_EQ(dblClicks, 1);
    EXPECT_EQ(folderOnDblClick, music) << "the handler runs before the folder opens";
    EXPECT_EQ(dirs->directory(), music + "/Jazz");
    EXPECT_EQ(Items(files->items()), std::vector<std::string>{});

    // Music is now a level of the path and no longer a subfolder, so opening it moves up.
    dirs->DblClickEntry(IndexOfEntry("Music"));
    EXPECT_EQ(dirs->directory(), music) << "a level of the path opens that folder";
    dirs->EnterEntry(IndexOfEntry("blues"));
    EXPECT_EQ(dirs->directory(), music + "/blues");
    EXPECT_EQ(dblClicks, 2) << "Enter raises no OnDblClick";
}

TEST_F(FolderBrowserTest, DoubleClickOnTheCurrentFolderReadsNothingAgain)
{
    dirs->setDirectory(music);
    // The selection and the new file and folder are the evidence: a fresh read would drop the
    // first and show the other two.
    files->ClickItem(1);
    temp.WriteFile("Music/new.mp3", "");
    temp.MakeDir("Music/newfolder");
    dirs->DblClickEntry(IndexOfEntry("Music"));
    EXPECT_EQ(dblClicks, 1);
    EXPECT_EQ(dirs->entries(), Joined(Levels(music), {"blues", "Jazz", "rock"}));
    EXPECT_EQ(files->items().count(), 3);
    EXPECT_TRUE(files->selected(1));
}

TEST_F(FolderBrowserTest, MouseAndKeyboardOpenEntriesToo)
{
    dirs->setDirectory(music);
    form->Show();
    auto* list = static_cast<QListWidget*>(dirs->widget());
    // The form has to be shown before this, so that the rows are laid out and the rectangle is
    // where the clicks must land.
    const QRect jazz = list->visualItemRect(list->item(IndexOfEntry("Jazz")));
    // A double-click comes as a click and then the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, jazz.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, jazz.center());
    EXPECT_EQ(dirs->directory(), music + "/Jazz");
    EXPECT_EQ(dblClicks, 1);

    // Return opens the current row, so the row is set first; the count of double-clicks must stay
    // at 1.
    list->setCurrentRow(IndexOfEntry("Music"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dirs->directory(), music);
    EXPECT_EQ(dblClicks, 1);
}

TEST_F(FolderBrowserTest, FolderThatCannotBeOpenedChangesNothing)
{
    dirs->setDirectory(music);
    // Kept to compare with after each failure, as the list must stay exactly as it was.
    const auto entries = dirs->entries();
    struct Case {
        std::string folder;
        int code;
        std::string text;
    };
    for (const Case& c : {Case{temp / "missing", 2, "File not found"}, Case{music + "/a.mp3", 3, "Invalid filename"}}) {
        try {
            dirs->setDirectory(c.folder);
            ADD_FAILURE() << c.folder << " was opened";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
            EXPECT_STREQ(error.what(), c.text.c_str());
        }
        // Unlike a file list on its own, which keeps the folder it failed to read, the browser
        // stays where it was, and the process and the linked file list stay with it.
        EXPECT_EQ(dirs->directory(), music);
        EXPECT_EQ(std::filesystem::current_path(), music);
        EXPECT_EQ(dirs->entries(), entries);
        EXPECT_EQ(files->directory(), music);
    }
}

// A browser of a hidden window, with no file list, lists its folder only when first shown; it
// still enters the folder at once and refuses one that cannot be read.
TEST_F(FilesFixture, HiddenBrowserListsItsFolderWhenFirstShown)
{
    const std::string folder = temp.MakeDir("Options");
    auto* browser = new TDirectoryListBox(form);
    browser->setDirectory(folder);
    EXPECT_EQ(std::filesystem::current_path(), folder);
    EXPECT_THROW(browser->setDirectory(temp / "missing"), EInOutError);
    EXPECT_EQ(browser->directory(), folder);

    // Made after setDirectory has returned, so it can appear only if the listing is done when the
    // form is shown.
    temp.MakeDir("Options/made later");
    form->Show();
    const auto* shown = static_cast<QListWidget*>(browser->widget());
    ASSERT_GT(shown->count(), 0);
    // Subfolders come after the path levels and this is the only one, so it has to be the last
    // row.
    EXPECT_EQ(shown->item(shown->count() - 1)->text(), "made later");
    EXPECT_EQ(browser->entries().back(), "made later");
}

// A large start folder waits for the window's first frame, then is listed whole.
TEST_F(FilesFixture, LargeFolderIsListedJustAfterTheFirstFrame)
{
    const std::string folder = temp.MakeDir("Large");
    temp.MakeDir("Large/sub");
    for (int i = 0; i < 6000; ++i)
        std::fclose(std::fopen((folder + "/" + std::to_string(i) + ".mp3").c_str(), "w"));
    // Must come before the controls are made, because they take the process's current folder as
    // their start.
    std::filesystem::current_path(folder);
    auto* browser = new TDirectoryListBox(form);
    auto* files = new TFileListBox(form);
    browser->setFileList(files);
    // The list is still empty here although the folder's name is already known; the names arrive
    // after the form is shown.
    EXPECT_EQ(files->items().count(), 0);
    EXPECT_EQ(files->directory(), folder);

    form->Show();
    // The listing comes through the event loop some time after Show, so the test waits for the
    // full count, for at most ten seconds.
    EXPECT_TRUE(
        Eventually([&] { return files->items().count() == 6000; }, std::chrono::seconds(10), "the 6000 files listed"));
    EXPECT_EQ(browser->entries().back(), "sub");
}

TEST_F(FolderBrowserTest, ErrorOnOpeningByTheUserGoesToTheErrorBox)
{
    application->setTitle("Title");
    dirs->setDirectory(music);
    // Removed after the listing, so the entry is still there to be opened and the opening fails.
    std::filesystem::remove(music + "/rock");
    // Does not throw as setDirectory does: the error ends up in the message box, with a full stop
    // added to its text.
    dirs->EnterEntry(IndexOfEntry("rock"));
    ASSERT_EQ(application->messageBoxes().size(), 1u);
    EXPECT_EQ(application->messageBoxes()[0].text, "File not found.");
    EXPECT_EQ(dirs->directory(), music);
}

// Permissions hold only for a user other than root: the check runs in a child that drops to
// nobody and reports by its exit status.
TEST_F(FolderBrowserTest, FolderWithoutPermissionChangesNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    dirs->setDirectory(music);
    // The other user has to be able to pass through both parent folders, or the failure would come
    // from them and not from the folder under test.
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(music.c_str(), 0755), 0);
    const std::string unreadable = temp.MakeDir("Music/unreadable"); // can be entered, not listed
    const std::string closed = temp.MakeDir("Music/closed");         // can be listed, not entered
    // The last digit holds for the other user: 1 lets it enter without reading the names, and 4
    // lets it read the names without entering.
    ASSERT_EQ(chmod(unreadable.c_str(), 0311), 0);
    ASSERT_EQ(chmod(closed.c_str(), 0644), 0);
    for (const std::string& folder : {unreadable, closed}) {
        // The result goes back as a bool because expectations that failed in the child would not
        // reach this process. What the child does to the browser stays in the child, so the second
        // folder also starts from Music.
        EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
            try {
                dirs->setDirectory(folder);
                return false;
            } catch (const EInOutError& error) {
                const bool unchanged = dirs->directory() == music && std::filesystem::current_path() == music;
                return error.ErrorCode() == 5 && error.Message() == "File access denied" && unchanged;
            }
        })) << folder;
    }
}

TEST_F(FolderBrowserTest, ChoosingADriveMovesTheBrowser)
{
    dirs->setDirectory(music);
    const auto all = drives->drives();
    ASSERT_EQ(all.front(), "/");
    // The root is the first drive, as checked just above, so index 0 chooses "/" on whatever
    // machine this runs.
    drives->SelectDrive(0);
    EXPECT_EQ(dirs->directory(), "/");
    EXPECT_EQ(std::filesystem::current_path(), "/");
    EXPECT_EQ(files->directory(), "/");
    EXPECT_EQ(drives->drive(), "/");
}

TEST_F(FolderBrowserTest, FilterSetsTheMaskOfTheFileList)
{
    dirs->setDirectory(music);
    // Descriptions and masks alternate between the bars, and the first entry is chosen at once.
    // "Other" has no mask after it, which reads as an empty mask.
    filter->setFilter("Sound (*.mp3;*.wav)|*.mp3;*.wav|MP3|*.mp3|Other");
    EXPECT_EQ(filter->descriptions(), (std::vector<std::string>{"Sound (*.mp3;*.wav)", "MP3", "Other"}));
    EXPECT_EQ(filter->mask(), "*.mp3;*.wav");
    EXPECT_EQ(files->mask(), "*.mp3;*.wav");
    EXPECT_EQ(files->items().count(), 3);

    // Row 0 is a.mp3 under both masks, so only the change of filter can account for its losing the
    // selection.
    files->ClickItem(0);
    filter->SelectEntry(1);
    EXPECT_EQ(filter->mask(), "*.mp3");
    EXPECT_EQ(Items(files->items()), (std::vector<std::string>{"a.mp3", "b.MP3"}));
    EXPECT_FALSE(files->selected(0)) << "the file list was read again";

    // The same filter in other capitals counts as equal. Had it been taken as new, the choice
    // would have gone back to the first entry and the mask to "*.mp3;*.wav".
    filter->setFilter("SOUND (*.MP3;*.WAV)|*.MP3;*.WAV|mp3|*.MP3|other");
    EXPECT_EQ(filter->filter(), "Sound (*.mp3;*.wav)|*.mp3;*.wav|MP3|*.mp3|Other") << "an equal filter changes nothing";
    EXPECT_EQ(filter->mask(), "*.mp3");
    EXPECT_EQ(files->mask(), "*.mp3");

    // The entry without a mask sets an empty one, which lists no files.
    filter->SelectEntry(2);
    EXPECT_EQ(files->mask(), "");
    EXPECT_EQ(files->items().count(), 0);
}

TEST_F(FolderBrowserTest, DropDownListsShowTheBoxesFont)
{
    form->Show();
    for (TControl* control : std::initializer_list<TControl*>{drives, filter}) {
        control->setFont({"Liberation Serif", 17, fsBold, clBlack});
        auto* combo = static_cast<QComboBox*>(control->widget());
        // The drop-down list is a view of its own beside the box, so its font is checked
        // separately, while it is open.
        combo->showPopup();
        EXPECT_EQ(combo->view()->font().pixelSize(), 17);
        EXPECT_TRUE(combo->view()->font().bold());
        combo->hidePopup();
    }
}

TEST_F(FolderBrowserTest, ControlsHaveAccessibleNames)
{
    // Screen readers announce a control by this name, and these controls have no caption of their
    // own to take its place.
    for (TControl* control : std::initializer_list<TControl*>{drives, dirs, files, filter})
        EXPECT_FALSE(control->widget()->accessibleName().isEmpty());
}

} // namespace
