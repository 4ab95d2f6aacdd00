// The Options dialog: what it loads at start, what OK stores and what CANCEL keeps.

#include "platform/vcl/TestSeam.h"
#include "tests/support/SonvaleFixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

class OptionsDialogTest : public SonvaleTest {};

// At a first start the browsers show the machine's defaults: the music folder (the start folder
// here) and the program's own tools; they are stored only by OK.
TEST_F(OptionsDialogTest, FirstStartShowsTheDefaultsAndOkStoresFourFoldersWithOneSeparator)
{
    Start();
    const std::string tools = BuiltToolsFolder();
    EXPECT_EQ(Form3->Edit1->text(), "-br 128000 -hq");
    EXPECT_EQ(Form3->DirectoryListBox1->directory(), start.path());
    EXPECT_EQ(Form3->DirectoryListBox2->directory() + "/", tools);
    EXPECT_EQ(Form3->DirectoryListBox3->directory() + "/", tools);
    EXPECT_EQ(ReadFile(TRegistry::HivePath()).find("loc"), std::string::npos) << ReadFile(TRegistry::HivePath());

    Form3->Show();
    Form3->Button1->Click();

    EXPECT_EQ(Stored("encdir"), start.path() + "/");
    EXPECT_EQ(Stored("encpara"), "-br 128000 -hq");
    EXPECT_EQ(Stored("location"), tools);
    EXPECT_EQ(Stored("locenc"), tools);
    EXPECT_FALSE(Form3->visible());
    EXPECT_TRUE(Form1->visible());
}

TEST_F(OptionsDialogTest, OkStoresEachBrowsersFolderAndTheRootKeepsItsOneSeparator)
{
    const std::string player = start.MakeDir("player");
    const std::string encoder = start.MakeDir("enc oder");
    Start();
    Form3->DirectoryListBox1->setDirectory("/");
    Form3->DirectoryListBox2->setDirectory(player);
    Form3->DirectoryListBox3->setDirectory(encoder);
    Form3->Edit1->setText("-br 64000");
    Form3->Button1->Click();

    EXPECT_EQ(Stored("encdir"), "/");
    EXPECT_EQ(Stored("location"), player + "/");
    EXPECT_EQ(Stored("locenc"), encoder + "/");
    EXPECT_EQ(Stored("encpara"), "-br 64000");
    EXPECT_EQ(Form1->Edit1->text(), player + "/") << "OK reaches the main window's tool folder";
    EXPECT_TRUE(Form1->ToolLocated);

    Restart();
    EXPECT_EQ(Form3->DirectoryListBox1->directory(), "/");
    EXPECT_EQ(Form3->DirectoryListBox2->directory(), player);
    EXPECT_EQ(Form3->DirectoryListBox3->directory(), encoder);
    EXPECT_EQ(Form3->Edit1->text(), "-br 64000");
}

// The text of a control is bytes: stored values that are not UTF-8 (flags in Latin-1, a tool
// folder with a Latin-1 name) come back from OK as they were stored, until the user edits them.
TEST_F(OptionsDialogTest, OkWritesBackStoredBytesThatAreNotUtf8Unchanged)
{
    const std::string folder = start.MakeDir("caf\xe9 \xff\xfe");
    const std::string flags = "-br 128000 -tt \"\xe9t\xe9\" \xc3\x28";
    Store("encpara", flags);
    Store("encdir", folder + "/");
    Store("location", folder + "/");
    Store("locenc", start.path() + "/");
    const std::string hive = ReadFile(TRegistry::HivePath());
    Start();
    ASSERT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Form1->Edit1->text(), folder + "/");
    EXPECT_EQ(Form3->Edit1->text(), flags);

    Form3->Show();
    Form3->Button1->Click();
    EXPECT_EQ(ReadFile(TRegistry::HivePath()), hive);

    auto* field = static_cast<QLineEdit*>(Form3->Edit1->widget());
    field->selectAll();
    QTest::keyClicks(field, "-br 64000");
    EXPECT_EQ(Form3->Edit1->text(), "-br 64000") << "what the user types replaces the bytes";
}

TEST_F(OptionsDialogTest, CancelStoresNothingAndTheFlagsFieldKeepsTheEdit)
{
    Store("encpara", "-br 96000");
    Start();
    Form3->Show();
    Form3->Edit1->setText("-br 32000");
    Form3->Button2->Click();

    EXPECT_FALSE(Form3->visible());
    EXPECT_EQ(Form3->Edit1->text(), "-br 32000");
    EXPECT_EQ(Stored("encpara"), "-br 96000");
    EXPECT_EQ(Stored("encdir"), "");

    Restart();
    EXPECT_EQ(Form3->Edit1->text(), "-br 96000");
}

TEST_F(OptionsDialogTest, TheCloseBoxDoesWhatCancelDoes)
{
    Start();
    Form3->Show();
    Form3->widget()->close();
    EXPECT_FALSE(Form3->visible());
    EXPECT_FALSE(Application->terminated());
    EXPECT_EQ(Stored("encpara"), "");
}

TEST_F(OptionsDialogTest, AnEmptiedFlagsFieldIsStoredEmptyAndShowsTheDefaultAfterARestart)
{
    Start();
    Form3->Edit1->setText("");
    Form3->Button1->Click();
    ASSERT_TRUE(std::filesystem::exists(TRegistry::HivePath()));
    EXPECT_EQ(Stored("encpara"), "");
    Restart();
    EXPECT_EQ(Form3->Edit1->text(), "-br 128000 -hq");
}

// A stored folder deleted since is reported; the other folders are still loaded, so the next OK
// does not overwrite them with the start folder.
TEST_F(OptionsDialogTest, AStoredFolderThatNoLongerExistsIsReportedAndTheOthersAreStillLoaded)
{
    const std::string player = start.MakeDir("player");
    Store("encdir", start / "gone/");
    Store("location", player + "/");
    Store("locenc", "/");
    Start();

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
    EXPECT_EQ(MessageBoxes()[0].text, "File not found.");
    EXPECT_EQ(Form3->DirectoryListBox1->directory(), start.path());
    EXPECT_EQ(Form3->DirectoryListBox2->directory(), player);
    EXPECT_EQ(Form3->DirectoryListBox3->directory(), "/");
}

TEST_F(OptionsDialogTest, AValueOfAnotherTypeIsReportedAtStart)
{
    std::filesystem::create_directories(std::filesystem::path(TRegistry::HivePath()).parent_path());
    WriteFileOver(TRegistry::HivePath(),
                  "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                  "\"encpara\"=dword:00000001\n");
    Start();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Invalid data type for 'encpara'.");
    EXPECT_EQ(Form3->Edit1->text(), "-br 128000 -hq");
}

} // namespace
