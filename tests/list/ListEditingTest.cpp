// ADD, Delete and the enabling of the buttons.

#include "tests/support/SonvaleFixture.h"

#include <fstream>

namespace {

// Works the main window as a user would: clicks in the file list, the folder browser and the list,
// then ADD or Delete, and reads back the items and which buttons are usable. StartIn creates the
// files and stores their folder before the program starts, so the file list shows them from the
// beginning. Clicks take an index, with ssShift for a range and ssCtrl to toggle one entry, and
// the tests rely on the order in which the file list shows the names.
class ListEditingTest : public SonvaleTest {
protected:
    void StartIn(const std::string& folder, const std::vector<std::string>& files)
    {
        // The root already ends in a slash, so no second one is put before the name.
        for (const auto& name : files)
            WriteFileOver(folder + (folder == "/" ? "" : "/") + name, "");
        Store("last", folder);
        Start();
    }

    std::vector<std::string> List() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }

    // True when all three buttons are in the given state, so passing false asks that all are
    // disabled, not merely that one is.
    static bool AllActionButtonsEnabled(bool enabled)
    {
        return Form1->play->enabled() == enabled && Form1->encode->enabled() == enabled &&
               Form1->playmid->enabled() == enabled;
    }
};

TEST_F(ListEditingTest, AddAppendsEverySelectedFileInFileListOrder)
{
    StartIn(start.path(), {"c.mp3", "A.mp3", "b.mp3"});
    TFileListBox* files = Form1->FileListBox1;
    // The range is selected from the bottom up, and the files were created out of order; the items
    // must still come in the order shown, A, b, c.
    files->ClickItem(2);
    files->ClickItem(0, ssShift);
    EXPECT_TRUE(Form1->BitBtn1->enabled());
    Form1->BitBtn1->Click();

    EXPECT_EQ(List(), (std::vector<std::string>{start / "A.mp3", start / "b.mp3", start / "c.mp3"}));
    EXPECT_TRUE(AllActionButtonsEnabled(true));
    EXPECT_FALSE(Form1->BitBtn3->enabled()) << "ADD leaves Delete alone";
    EXPECT_TRUE(files->selected(0) && files->selected(1) && files->selected(2));
}

TEST_F(ListEditingTest, AddAtTheRootPutsOneSeparatorAndTheSameFileTwiceIsListedTwice)
{
    // The process id keeps the name apart from other files in the root, and from a second run of
    // the tests.
    const std::string name = "sonvale-test-" + std::to_string(getpid()) + ".mp3";
    if (!std::ofstream("/" + name))
        GTEST_SKIP() << "cannot write a file into /";
    StartIn("/", {});
    Form1->FileListBox1->ClickItem(Form1->FileListBox1->items().IndexOf(name));
    Form1->BitBtn1->Click();
    Form1->BitBtn1->Click();
    std::filesystem::remove("/" + name);
    EXPECT_EQ(List(), (std::vector<std::string>{"/" + name, "/" + name}));
}

TEST_F(ListEditingTest, AddWithNothingSelectedAppendsNothingAndChangesNoButton)
{
    StartIn(start.path(), {"a.mp3"});
    // Enabled by hand so that ADD can be pressed although no file is selected.
    Form1->BitBtn1->setEnabled(true);
    Form1->BitBtn1->Click();
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(AllActionButtonsEnabled(false));
}

TEST_F(ListEditingTest, ADoubleClickAddsExactlyTheClickedFile)
{
    StartIn(start.path(), {"a.mp3", "b.mp3", "c.mp3"});
    Form1->FileListBox1->ClickItem(0);
    Form1->FileListBox1->ClickItem(1, ssShift);
    // The double click replaces the earlier selection of entries 0 and 1, so a.mp3 and b.mp3 are
    // not added with it.
    Form1->FileListBox1->DblClickItem(2);
    EXPECT_EQ(List(), (std::vector<std::string>{start / "c.mp3"}));
}

TEST_F(ListEditingTest, ADoubleClickInTheFolderBrowserDisablesAdd)
{
    start.MakeDir("sub");
    StartIn(start.path(), {"a.mp3"});
    Form1->FileListBox1->ClickItem(0);
    ASSERT_TRUE(Form1->BitBtn1->enabled());
    const auto entries = Form1->DirectoryListBox1->entries();
    // The last entry is the subfolder just made.
    Form1->DirectoryListBox1->DblClickEntry(static_cast<int>(entries.size()) - 1);
    EXPECT_FALSE(Form1->BitBtn1->enabled());
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), start / "sub");
}

TEST_F(ListEditingTest, DeleteRemovesEverySelectedItemAndDisablesItself)
{
    StartIn(start.path(), {"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    Form1->FileListBox1->ClickItem(0);
    Form1->FileListBox1->ClickItem(3, ssShift);
    Form1->BitBtn1->Click();

    TListBox* list = Form1->ListBox1;
    // Selects d.mp3 and then b.mp3. Removing index 1 moves the item at 3 down to 2, so a removal
    // by stale indexes would miss d.mp3 or run past the end.
    list->ClickItem(3);
    list->ClickItem(1, ssCtrl);
    EXPECT_TRUE(Form1->BitBtn3->enabled());
    Form1->BitBtn3->Click();

    EXPECT_EQ(List(), (std::vector<std::string>{start / "a.mp3", start / "c.mp3"}));
    EXPECT_FALSE(Form1->BitBtn3->enabled());
    EXPECT_TRUE(AllActionButtonsEnabled(true));
    // The items that moved up must not take over the selection of those removed.
    EXPECT_FALSE(list->selected(0) || list->selected(1));
}

TEST_F(ListEditingTest, DeleteWithNothingSelectedRemovesNothingAndStaysEnabled)
{
    StartIn(start.path(), {"a.mp3"});
    Form1->FileListBox1->ClickItem(0);
    Form1->BitBtn1->Click();
    Form1->ListBox1->ClickItem(0);
    Form1->ListBox1->ClickItem(0, ssCtrl); // toggles it off again
    Form1->BitBtn3->Click();
    EXPECT_EQ(List().size(), 1u);
    EXPECT_TRUE(Form1->BitBtn3->enabled());
}

TEST_F(ListEditingTest, ADeleteThatEmptiesTheListDisablesTheActionButtons)
{
    StartIn(start.path(), {"a.mp3", "b.mp3"});
    Form1->FileListBox1->ClickItem(0);
    Form1->FileListBox1->ClickItem(1, ssShift);
    Form1->BitBtn1->Click();
    Form1->ListBox1->ClickItem(0);
    Form1->ListBox1->ClickItem(1, ssShift);
    Form1->BitBtn3->Click();
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(AllActionButtonsEnabled(false));
    EXPECT_FALSE(Form1->BitBtn3->enabled());
}

TEST_F(ListEditingTest, AFolderThatCannotBeEnteredIsReportedAndChangesNothingElse)
{
    start.MakeDir("sub");
    StartIn(start.path(), {"a.mp3"});
    Form1->FileListBox1->ClickItem(0);
    // The folder goes after the browser has read it, so its entry is still shown and can be
    // double-clicked.
    std::filesystem::remove(start / "sub");
    const auto folder = std::filesystem::current_path();
    const auto entries = Form1->DirectoryListBox1->entries();
    Form1->DirectoryListBox1->DblClickEntry(static_cast<int>(entries.size()) - 1);

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "File not found.");
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), start.path());
    EXPECT_EQ(std::filesystem::current_path(), folder);
    // Reading the file list again would have lost this selection.
    EXPECT_TRUE(Form1->FileListBox1->selected(0)) << "the file list was not read again";
}

} // namespace
