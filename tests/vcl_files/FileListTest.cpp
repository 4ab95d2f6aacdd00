/*
 * Tests the file list box against real folders: which names a mask lets through, how they are
 * sorted, and what directory, mask and items hold after a read that fails. Setting the folder or
 * calling Update reads the disk, while a new mask after a good read only picks again among the
 * names already held. Failed reads throw EInOutError, and the tests check the control's state
 * after the throw. The last test covers the free functions that tell files from folders.
 */
#include "platform/rtl/InOutError.h"
#include "platform/vcl/FileCtrl.h"
#include "tests/vcl_files/FilesFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileListTest : public FilesFixture {
protected:
    TFileListBox* files = new TFileListBox(form);
};

TEST_F(FileListTest, MaskPicksOrdinaryVisibleFiles)
{
    // The last name makes a folder called folder.mp3, which fits the mask but must not be listed.
    for (const char* name : {"a.mp3", "B.MP3", "c.mp3x", "d.wav", "README", ".hidden.mp3", "folder.mp3/inner.mp3"})
        temp.WriteFile(name, "x");
    // A link is judged by what it leads to: the one to d.wav is listed under its own name, while
    // the dangling one, the one to a folder and the pipe are left out.
    ASSERT_EQ(symlink("d.wav", (temp / "link.mp3").c_str()), 0);
    ASSERT_EQ(symlink("missing", (temp / "dangling.mp3").c_str()), 0);
    ASSERT_EQ(symlink("folder.mp3", (temp / "folderlink.mp3").c_str()), 0);
    ASSERT_EQ(mkfifo((temp / "pipe.mp3").c_str(), 0600), 0);
    files->setDirectory(temp.path());

    struct Case {
        std::string mask;
        std::vector<std::string> names;
    };
    for (const Case& c : {
             Case{"*.mp3", {"a.mp3", "B.MP3", "link.mp3"}},
             Case{"*.MP3", {"a.mp3", "B.MP3", "link.mp3"}},
             Case{"*.mp3;*.wav", {"a.mp3", "B.MP3", "d.wav", "link.mp3"}},
             Case{"*.*", {"a.mp3", "B.MP3", "c.mp3x", "d.wav", "link.mp3", "README"}},
             Case{"*", {"a.mp3", "B.MP3", "c.mp3x", "d.wav", "link.mp3", "README"}},
             Case{"?.mp3*", {"a.mp3", "B.MP3", "c.mp3x"}},
             Case{"readme", {"README"}},
             Case{"*.ogg", {}},
             Case{"", {}},
         }) {
        // Matching ignores case, a semicolon separates patterns, and "*.*" also takes README,
        // which has no dot. An empty mask lists nothing. In "?.mp3*" the question mark stands for
        // one character, so c.mp3x fits and link.mp3 does not.
        files->setMask(c.mask);
        EXPECT_EQ(files->mask(), c.mask);
        EXPECT_EQ(Items(files->items()), c.names) << "mask " << c.mask;
    }
}

TEST_F(FileListTest, NamesAreSortedWithoutRegardToCase)
{
    // Digits compare as characters, so "10" comes before "9". The underscore sorts before the
    // letters, Alpha.mp3 before alpha2.mp3 because the dot precedes the 2, and names that differ
    // only in case put the capitals first.
    for (const char* name : {"beta.mp3", "Alpha.mp3", "alpha2.mp3", "Gamma.mp3", "delta.MP3", "same.mp3", "SAME.mp3",
                             "_under.mp3", "10.mp3", "9.mp3"})
        temp.WriteFile(name, "");
    files->setDirectory(temp.path());
    EXPECT_EQ(Items(files->items()),
              (std::vector<std::string>{"10.mp3", "9.mp3", "_under.mp3", "Alpha.mp3", "alpha2.mp3", "beta.mp3",
                                        "delta.MP3", "Gamma.mp3", "SAME.mp3", "same.mp3"}));
}

TEST_F(FileListTest, FolderIsHeldWithoutTrailingSeparator)
{
    temp.WriteFile("sub/a.mp3", "");
    files->setDirectory(temp.path() + "/sub/");
    EXPECT_EQ(files->directory(), temp / "sub");
    // The root is the exception: its separator is the whole path and has to stay.
    files->setDirectory("/");
    EXPECT_EQ(files->directory(), "/");
}

TEST_F(FileListTest, ReadingAgainShowsNewFilesAndLosesTheSelection)
{
    temp.WriteFile("a.mp3", "");
    temp.WriteFile("b.mp3", "");
    files->setDirectory(temp.path());
    files->ClickItem(1);
    temp.WriteFile("c.mp3", "");
    files->Update();
    EXPECT_EQ(Items(files->items()), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
    // Row 1 is still b.mp3 after the read, so the selection is lost through the reading and not
    // because the row moved.
    EXPECT_FALSE(files->selected(1));
}

// The folder and the mask are the control's own: a failed read keeps the new value and lists
// nothing, so the next folder read is shown with the mask last set.
TEST_F(FileListTest, AFolderThatCannotBeReadIsSetAndListsNothing)
{
    temp.WriteFile("a.mp3", "");
    const std::string file = temp.WriteFile("b.wav", "");
    struct Case {
        std::string folder;
        int code;
        std::string text;
    };
    for (const Case& c : {Case{temp / "missing", 2, "File not found"}, Case{file, 3, "Invalid filename"}}) {
        // Each round starts from a folder that can be read, with names in the list, so the failed
        // read is seen to empty it.
        files->setDirectory(temp.path());
        files->setMask("*.*");
        try {
            files->setDirectory(c.folder);
            ADD_FAILURE() << c.folder << " was read";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
            EXPECT_STREQ(error.what(), c.text.c_str());
        }
        EXPECT_EQ(files->directory(), c.folder);
        EXPECT_EQ(Items(files->items()), std::vector<std::string>{});
        // The folder is still the unreadable one and there are no names to pick from, so setting
        // the mask tries to read again and throws, yet the new mask is kept.
        EXPECT_THROW(files->setMask("*.wav"), EInOutError);
        EXPECT_EQ(files->mask(), "*.wav");
        files->setDirectory(temp.path());
        EXPECT_EQ(Items(files->items()), std::vector<std::string>{"b.wav"});
    }
}

TEST_F(FileListTest, NewMaskPicksAmongTheNamesLastRead)
{
    const std::string folder = temp.MakeDir("gone");
    temp.WriteFile("gone/a.mp3", "");
    temp.WriteFile("gone/b.wav", "");
    files->setDirectory(folder);
    // With the folder gone from the disk, setMask can succeed only by using the names read
    // earlier. Update goes back to the disk, so it throws and empties the list.
    std::filesystem::remove_all(folder);
    files->setMask("*.wav");
    EXPECT_EQ(files->mask(), "*.wav");
    EXPECT_EQ(Items(files->items()), std::vector<std::string>{"b.wav"});
    EXPECT_THROW(files->Update(), EInOutError);
    EXPECT_EQ(Items(files->items()), std::vector<std::string>{});
}

TEST(FileExistenceTest, FoldersAndFilesAreToldApart)
{
    TempDir temp;
    const std::string file = temp.WriteFile("a.mp3", "");
    const std::string folder = temp.MakeDir("sub");
    // Both functions follow links, so a link answers as its target does; a missing path is neither
    // a file nor a folder.
    ASSERT_EQ(symlink(file.c_str(), (temp / "filelink").c_str()), 0);
    ASSERT_EQ(symlink(folder.c_str(), (temp / "folderlink").c_str()), 0);
    struct Case {
        std::string path;
        bool directory;
        bool file;
    };
    for (const Case& c : {Case{file, false, true}, Case{folder, true, false}, Case{temp / "filelink", false, true},
                          Case{temp / "folderlink", true, false}, Case{temp / "missing", false, false}}) {
        EXPECT_EQ(DirectoryExists(c.path), c.directory) << c.path;
        EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    }
}

} // namespace
