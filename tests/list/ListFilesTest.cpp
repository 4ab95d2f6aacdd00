// Saving and loading list files: the format, the reading rules, extensions and failures.

#include "tests/support/SmallFileSystem.h"
#include "tests/support/SonvaleFixture.h"
#include "tests/support/ToolScript.h"

#include <random>
#include <sys/stat.h>

namespace {

class ListFilesTest : public SonvaleTest {
protected:
    // Puts the items straight into the list box, so the mode's button keeps its state. A later
    // check that a load enabled Play, or left it disabled, depends on that.
    void SetList(const std::vector<std::string>& items)
    {
        Form1->ListBox1->items().Clear();
        for (const auto& item : items)
            Form1->ListBox1->items().Add(item);
    }

    std::vector<std::string> List() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }

    // The answer is queued first because the click runs the dialog to its end before it returns.
    static void SaveAs(const std::string& fileName)
    {
        TFileDialog::ScriptNextAnswer({fileName});
        Form1->SaveList1->Click();
    }

    static void Load(const std::string& fileName)
    {
        TFileDialog::ScriptNextAnswer({fileName});
        Form1->LoadList1->Click();
    }

    // Expects exactly one box since the last clear, so a test that provokes several errors clears
    // the boxes in between. The ASSERT leaves only this helper, and it keeps the index 0 below
    // from reading an empty list.
    void ExpectErrorBox(const std::string& text)
    {
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
        EXPECT_EQ(MessageBoxes()[0].caption, "Olven Sonvale 1.2");
        EXPECT_EQ(MessageBoxes()[0].text, text);
    }
};

TEST_F(ListFilesTest, SaveWritesEachItemWithCrLfAndLoadAppendsThemBack)
{
    Start();
    // The items include an empty one, a space, UTF-8, bytes that are not UTF-8 and an embedded LF.
    // The LF survives the round trip because the saved file holds CR LF, which makes a lone LF
    // part of its line.
    const std::vector<std::string> items{"/music/a.mp3", "", "/music/b c.mp3", "/caf\xc3\xa9", "/\xff\xfe", "/a\nb"};
    SetList(items);
    SaveAs(start / "party.m3u");
    EXPECT_EQ(ReadFile(start / "party.m3u"),
              "/music/a.mp3\r\n\r\n/music/b c.mp3\r\n/caf\xc3\xa9\r\n/\xff\xfe\r\n/a\nb\r\n");
    EXPECT_EQ(List(), items) << "Save changes nothing in the window";

    // The list is replaced before loading, so the result tells appending, which keeps "first" on
    // top, from replacing.
    SetList({"first"});
    Load(start / "party.m3u");
    std::vector<std::string> expected{"first"};
    expected.insert(expected.end(), items.begin(), items.end());
    EXPECT_EQ(List(), expected);
    EXPECT_TRUE(Form1->play->enabled());
    EXPECT_FALSE(Form1->playmid->enabled() || Form1->encode->enabled());
}

TEST_F(ListFilesTest, AnEmptyListSavesAsAnEmptyFileReplacingAnyOld)
{
    Start();
    start.WriteFile("old.m3u", "old contents\r\n");
    // Zero items must give zero bytes. A single CR LF would load back as one empty item.
    SaveAs(start / "old.m3u");
    EXPECT_EQ(ReadFile(start / "old.m3u"), "");
}

// Both typed and saved are relative to the start folder: the name given to the dialog and the name
// the file is expected under.
struct ExtensionCase {
    const char* name;
    int mode;
    const char* typed;
    const char* saved;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }

class SaveExtensionTest : public ListFilesTest, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(SaveExtensionTest, TheModesExtensionIsAddedWhenTheFilesOwnNameHasNoDot)
{
    start.MakeDir("My.Lists");
    Start();
    // The form starts in mode 0, so only the other modes need a click. The list is filled
    // afterwards because entering a mode empties it.
    if (GetParam().mode != 0)
        Form1->TabSet1->ClickTab(GetParam().mode);
    SetList({"x"});
    SaveAs(start / GetParam().typed);
    EXPECT_EQ(ReadFile(start / GetParam().saved), "x\r\n");
    // The added extension goes to the file only. After "party" is saved as party.m3u, the dialog
    // still holds "party".
    EXPECT_EQ(Form1->SaveDialog1->fileName(), start / GetParam().typed) << "offered again as chosen";
}

// A dot in the name itself keeps the name as typed, even if the extension belongs to another mode.
// A dot in a folder does not count: My.Lists/party still becomes My.Lists/party.m3u.
INSTANTIATE_TEST_SUITE_P(Modes, SaveExtensionTest,
                         testing::Values(ExtensionCase{"NoDotMode0", 0, "party", "party.m3u"},
                                         ExtensionCase{"NoDotMode1", 1, "party", "party.m3m"},
                                         ExtensionCase{"NoDotMode2", 2, "party", "party.m3e"},
                                         ExtensionCase{"OwnExtension", 0, "party.txt", "party.txt"},
                                         ExtensionCase{"AnotherModesExtension", 1, "party.m3u", "party.m3u"},
                                         ExtensionCase{"DotInAFolderName", 0, "My.Lists/party", "My.Lists/party.m3u"}),
                         [](const auto& info) { return info.param.name; });

// The bytes are a std::string rather than a C string so that a case can hold a NUL.
struct ReadingCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> items; // a relative one as the name in the list's folder
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class ReadingRulesTest : public ListFilesTest, public testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingRulesTest, LinesAreReadByTheRules)
{
    Start();
    SetList({"kept"});
    start.MakeDir("lists");
    // The list lies one folder below the start folder, so an entry resolved against the wrong
    // folder shows up as a different path.
    Load(start.WriteFile("lists/list.m3u", GetParam().bytes));
    std::vector<std::string> expected{"kept"};
    // Empty and absolute items are expected unchanged, and others get the list's folder in front:
    // sub/a.mp3 becomes lists/sub/a.mp3 below the start folder. A line such as #EXTINF:1,T outside
    // an extended list is treated as a relative name too.
    for (const std::string& item : GetParam().items)
        expected.push_back(item.empty() || item.starts_with('/') ? item : start / ("lists/" + item));
    EXPECT_EQ(List(), expected);
    // Only error boxes fail the case; a box with another icon is let through.
    for (const TMessageBoxRecord& box : MessageBoxes())
        EXPECT_NE(box.icon, TMessageIcon::Error) << box.text;
}

using namespace std::string_literals;

// A line that fills the reader's buffer of 1 MiB but for its last byte, so that the CR LF after
// it is split between two reads.
const std::string UpToTheBufferEnd = "/" + std::string((1 << 20) - 2, 'x');

// A CR ends a line with or without a LF after it, so "a\r\r\nb" has an empty line in the middle. A
// lone LF ends a line only if the file holds no CR LF at all. Ctrl-Z ends the reading, and the
// text before it on its line still counts. The long line is 1,048,575 bytes, so its CR is the
// buffer's last byte and the LF opens the next read. In OnlyCrLfSplitAcrossTheBuffer that pair is
// the file's only CR LF, and missing it would split "/b\nc" into two items.
INSTANTIATE_TEST_SUITE_P(
    ByteStrings, ReadingRulesTest,
    testing::Values(ReadingCase{"Empty", "", {}},
                    ReadingCase{"CrLfEnded", "a\r\nb\r\n", {"a", "b"}},
                    ReadingCase{"LastLineUnended", "a\r\nb", {"a", "b"}},
                    ReadingCase{"BlankLine", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                    ReadingCase{"LoneCrEndsALine", "a\rb\r", {"a", "b"}},
                    ReadingCase{"LoneLfStaysWhereTheFileHoldsCrLf", "a\r\nb\nc\r\n", {"a", "b\nc"}},
                    ReadingCase{"LfEndedWithoutAnyCrLf", "/m/a.mp3\nb.mp3\n\nc d.mp3", {"/m/a.mp3", "b.mp3", "", "c d.mp3"}},
                    ReadingCase{"LoneCrAndLfWithoutAnyCrLf", "a\rb\nc", {"a", "b", "c"}},
                    ReadingCase{"ExtendedWithRelativeEntries",
                                "#EXTM3U\n#EXTINF:12,Artist - Title\nsub/a.mp3\n#EXTINF:-1,x\n../b.mp3\n/m/c.mp3\n",
                                {"sub/a.mp3", "../b.mp3", "/m/c.mp3"}},
                    ReadingCase{"ExtendedWithCrLf", "#EXTM3U\r\n#EXTINF:1,T\r\na.mp3\r\n", {"a.mp3"}},
                    ReadingCase{"HashLinesAreItemsOutsideAnExtendedList", "#EXTINF:1,T\r\n/m/a.mp3\r\n", {"#EXTINF:1,T", "/m/a.mp3"}},
                    ReadingCase{"OurOwnFile", "/m/a.mp3\r\n\r\n/m/#b\n.mp3\r\n", {"/m/a.mp3", "", "/m/#b\n.mp3"}},
                    ReadingCase{"CrLfSplitAcrossTheBuffer", UpToTheBufferEnd + "\r\n/b\r\n", {UpToTheBufferEnd, "/b"}},
                    ReadingCase{"OnlyCrLfSplitAcrossTheBuffer", UpToTheBufferEnd + "\r\n/b\nc", {UpToTheBufferEnd, "/b\nc"}},
                    ReadingCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                    ReadingCase{"CtrlZMidLine", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
                    ReadingCase{"CtrlZFirst", "\x1a" "a\r\n", {}},
                    ReadingCase{"NulBytesKept", "a\0b\r\n"s, {"a\0b"s}},
                    ReadingCase{"InvalidUtf8Kept", "\xc3\x28\xff\r\n", {"\xc3\x28\xff"}},
                    ReadingCase{"OnlyCrLf", "\r\n", {""}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListFilesTest, BadInputLoadsByTheRulesWithoutLosingItems)
{
    Start();
    // The fixed seed gives the same 65,536 bytes on each run, so a failure can be repeated.
    std::mt19937 random(42);
    std::string binary(1 << 16, '\0');
    for (char& byte : binary)
        byte = static_cast<char>(random());
    // At 10 MiB and a slash, the line is longer than the reader's 1 MiB buffer and has to be
    // joined from several reads.
    const std::string longLine = "/" + std::string(10 << 20, 'x');

    SetList({"kept"});
    Load(start.WriteFile("long.m3u", longLine + "\r\n"));
    Load(start.WriteFile("random.m3u", binary));
    // Only the first two items are compared. How the random bytes fall into lines is left open,
    // but they must not disturb what was loaded before them.
    ASSERT_GE(List().size(), 2u);
    EXPECT_EQ(List()[0], "kept");
    EXPECT_EQ(List()[1], longLine);
    for (const TMessageBoxRecord& box : MessageBoxes())
        EXPECT_NE(box.icon, TMessageIcon::Error) << box.text;
}

TEST_F(ListFilesTest, LoadingAnEmptyFileEnablesTheModesButtonWhenTheListHoldsItems)
{
    Start();
    Form1->TabSet1->ClickTab(2);
    SetList({"x.wav"});
    // The file adds nothing, so the button has to follow from the items already in the list, not
    // from the number of lines read.
    Load(start.WriteFile("empty.m3e", ""));
    EXPECT_TRUE(Form1->encode->enabled());
    EXPECT_FALSE(Form1->play->enabled());

    SetList({});
    // The first load enabled the button, so it is disabled by hand here. Otherwise the last check
    // would see the old state instead of the effect of loading into an empty list.
    Form1->encode->setEnabled(false);
    Load(start / "empty.m3e");
    EXPECT_FALSE(Form1->encode->enabled());
}

TEST_F(ListFilesTest, LoadingTheSameFileTwiceAppendsItsItemsTwice)
{
    Start();
    const std::string file = start.WriteFile("a.m3u", "/x\r\n");
    Load(file);
    Load(file);
    // Loading does not look for duplicates: the second load appends even though the same path is
    // already there.
    EXPECT_EQ(List(), (std::vector<std::string>{"/x", "/x"}));
}

TEST_F(ListFilesTest, CancellingEitherDialogChangesNothing)
{
    Start();
    SetList({"x"});
    // An answer of nullopt stands for a dialog closed without a choice.
    TFileDialog::ScriptNextAnswer({std::nullopt});
    Form1->SaveList1->Click();
    TFileDialog::ScriptNextAnswer({std::nullopt});
    Form1->LoadList1->Click();
    EXPECT_EQ(List(), (std::vector<std::string>{"x"}));
    // Nothing was written to the start folder before, so any entry in it would come from the
    // cancelled save.
    EXPECT_TRUE(std::filesystem::is_empty(start.path()));
}

// The flag save picks the direction: true clicks Save List, false Load List.
struct FailureCase {
    const char* name;
    bool save;
    const char* path; // below the start folder
    const char* text;
    const char* reason = nullptr; // a save names the file and why it was not written
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ListFileFailureTest : public ListFilesTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ListFileFailureTest, ShowsTheInputOutputErrorAndKeepsTheList)
{
    // The folder's name has an extension, so a save adds none and is aimed at the folder itself.
    start.MakeDir("folder.m3u");
    Start();
    SetList({"x"});
    if (GetParam().save)
        SaveAs(start / GetParam().path);
    else
        Load(start / GetParam().path);
    // A load's text is followed directly by the closing full stop, as in "File not found.". A
    // save's text carries its own full stop, then a new line, the path, the reason and the closing
    // one, so the table writes the two kinds differently.
    const std::string reason = GetParam().reason ? "\n" + start / GetParam().path + ": " + GetParam().reason : "";
    ExpectErrorBox(GetParam().text + reason + ".");
    EXPECT_EQ(List(), (std::vector<std::string>{"x"}));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ListFileFailureTest,
    testing::Values(FailureCase{"LoadMissingFile", false, "missing.m3u", "File not found"},
                    FailureCase{"LoadInMissingFolder", false, "nowhere/a.m3u", "Invalid filename"},
                    FailureCase{"SaveInMissingFolder", true, "nowhere/a.m3u", "Invalid filename.",
                                "its folder does not exist"},
                    FailureCase{"SaveOntoAFolder", true, "folder.m3u", "File access denied.", "is a directory"}),
    [](const auto& info) { return info.param.name; });

// A save that fails leaves the old list as it was: the error is shown, and nothing half written
// stays behind.
TEST_F(ListFilesTest, ASaveThatFindsTheDiskFullReportsItAndKeepsTheOldList)
{
    const SmallFileSystem small;
    if (!small.mounted())
        GTEST_SKIP() << small.whyNotMounted();
    const std::string old = small.folder().WriteFile("party.m3u", "old\r\n");
    Start();
    // Each line takes 46 to 49 bytes with its CR LF, about 97 KB in all. This must stay above the
    // room on the small file system, or the save would succeed and the test would fail.
    for (int i = 0; i < 2000; ++i)
        Form1->ListBox1->items().Add("/music/a folder with a long name/track " + std::to_string(i) + ".mp3");
    SaveAs(old);
    ExpectErrorBox("Disk full.\n" + old + ": no space left on device. Make room on the drive or choose another one.");
    EXPECT_EQ(ReadFile(old), "old\r\n");
    // One entry means the old list is alone in its folder, so no partial or temporary file was
    // left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(small.folder().path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(Form1->ListBox1->items().count(), 2000);
}

// Only a regular file is loaded, and none larger than a list can be: a pipe is refused without
// waiting for a writer, a device without reading it, and nothing of either reaches the list.
TEST_F(ListFilesTest, WhatIsNotARegularFileOfAListsSizeIsRefusedUntouched)
{
    const std::string pipe = start / "pipe.m3u";
    // No process ever opens the pipe for writing, so a plain blocking open for reading would hang
    // the test here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", start / "zero.m3u");
    const std::string huge = start.WriteFile("huge.m3u", "");
    // One byte more than 1 GiB, reached by changing the size instead of writing the data.
    std::filesystem::resize_file(huge, (std::uintmax_t(1) << 30) + 1);
    // Taken after the resize, which changes the time itself, so that the comparison at the end
    // covers only the loads.
    const auto hugeWritten = std::filesystem::last_write_time(huge);
    const struct {
        std::string path;
        const char* text;
    } refused[] = {
        {pipe, "File access denied."},
        {"/dev/zero", "File access denied."},
        {start / "zero.m3u", "File access denied."},
        {start.path(), "File access denied."},
        {huge, "I/O error 223."},
    };
    Start();
    for (const auto& file : refused) {
        // ExpectErrorBox wants exactly one box, so those of the previous round have to go.
        Application->clearMessageBoxes();
        SetList({"x"});
        Load(file.path);
        ExpectErrorBox(file.text);
        EXPECT_EQ(List(), (std::vector<std::string>{"x"})) << file.path;
        // The list holds an item here, and a successful load would enable Play even if it added
        // nothing. A refused load must stop before that step.
        EXPECT_FALSE(Form1->play->enabled()) << file.path;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(std::filesystem::file_size(huge), (std::uintmax_t(1) << 30) + 1);
    EXPECT_EQ(std::filesystem::last_write_time(huge), hugeWritten);
}

// The user chose the name, so Save List replaces the file a link names, a relative link read
// from the link's own folder, and the link stays.
TEST_F(ListFilesTest, SaveListWritesThroughALinkToTheFileItNames)
{
    const std::string real = start.WriteFile("elsewhere/real.m3u", "old\r\n");
    start.MakeDir("lists");
    // Read from lists, the target is elsewhere/real.m3u below the start folder. Read from the
    // start folder, it would point outside it.
    std::filesystem::create_symlink("../elsewhere/real.m3u", start / "lists/party.m3u");
    Start();
    SetList({"/m/a.mp3"});
    SaveAs(start / "lists/party.m3u");
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(ReadFile(real), "/m/a.mp3\r\n");
    EXPECT_EQ(std::filesystem::read_symlink(start / "lists/party.m3u"), "../elsewhere/real.m3u");
    // The real file is still the only entry, so replacing it left nothing extra in its folder.
    EXPECT_EQ(FolderNames(start / "elsewhere"), std::vector<std::string>{"real.m3u"});
}

// Adds a scripted player that notes its runs in a log, and stores its folder as the tool location.
// Both happen in SetUp, before a test calls Start, so the form finds them when it starts.
class HandOffTest : public ListFilesTest {
protected:
    void SetUp() override
    {
        ListFilesTest::SetUp();
        WriteTool(player + "winplay3.exe", log);
        Store("location", player);
    }

    // The list as ADD leaves it, PLAY enabled.
    static void AddItems(const std::vector<std::string>& items)
    {
        for (const auto& item : items)
            Form1->ListBox1->items().Add(item);
        Form1->play->setEnabled(true);
    }

    // Ends in a slash, so file names are appended to it with a plain +. The base class is
    // constructed first, so start is ready for these initializers.
    const std::string player = start / "player/";
    const std::string log = start / "runs.log";
};

// The player's folder may be shared: a link standing where the hand-off file goes is replaced,
// and the file it names is never written.
TEST_F(HandOffTest, PlayReplacesALinkInThePlayersFolderAndLeavesItsTarget)
{
    const std::string precious = start.WriteFile("precious.txt", "keep me");
    std::filesystem::create_symlink(precious, player + "list.m3u");
    Start();
    AddItems({"/m/a.mp3", "/m/b.mp3"});
    Form1->play->Click();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(ReadFile(precious), "keep me");
    // Both checks are needed: an unchanged target alone would also fit a hand-off that was never
    // written, and the plain file shows that the link was replaced.
    EXPECT_FALSE(std::filesystem::is_symlink(player + "list.m3u"));
    EXPECT_EQ(ReadFile(player + "list.m3u"), "/m/a.mp3\r\n/m/b.mp3\r\n");
    EXPECT_EQ(AwaitRuns(log, 1).size(), 1u);
}

// A CR ends a line in a list file, so an item holding one would load back as two items.
TEST_F(HandOffTest, SaveListAndPlayRefuseAnItemHoldingACrAndKeepTheOldFile)
{
    const std::string saved = start.WriteFile("party.m3u", "old\r\n");
    const std::string handOff = start.WriteFile("player/list.m3u", "old\r\n");
    // The item with the CR stands between two good ones. Code that wrote items as it reached them
    // would have put out /m/a.mp3 before finding it, and the old files would be changed.
    const std::vector<std::string> items{"/m/a.mp3", "/m/b\rc.mp3", std::string(2 << 20, 'x')};
    const std::string text = "The item \"/m/b\rc.mp3\" holds a CR, which a list file cannot hold.";
    Start();
    AddItems(items);
    SaveAs(saved);
    ExpectErrorBox(text);
    // Play must give its own report, so the box from Save List is cleared before the same text is
    // expected again.
    Application->clearMessageBoxes();
    Form1->play->Click();
    ExpectErrorBox(text);

    EXPECT_EQ(ReadFile(saved), "old\r\n");
    EXPECT_EQ(ReadFile(handOff), "old\r\n");
    // Only the old hand-off file and the player are left, so the refusal leaves no temporary file
    // in the player's folder.
    EXPECT_EQ(FolderNames(start / "player"), (std::vector<std::string>{"list.m3u", "winplay3.exe"}));
    EXPECT_FALSE(std::filesystem::exists(log)) << "no player started";
    EXPECT_EQ(List(), items);
}

} // namespace
