// PLAY in MP3 play mode: the hand-off list file, the player's command line, and what the list
// and buttons show after each press.

#include "tests/launcher/LauncherFixture.h"
#include "tests/support/ChildProcess.h"

#include <sched.h>
#include <sys/stat.h>
#include <sys/mount.h>

namespace {

// Presses PLAY on the real form and checks what leaves the program and what stays in it. A logging
// player is put in a folder, that folder is stored as "location", the program is started and the
// list filled; the press then writes list.m3u into the folder and starts the player with that
// path. Tool and setting must be in place before Start. Since the press does not wait for the
// player, tests use AwaitRuns where a run is due and ReadRuns where none may happen. The log lies
// outside the player's folder.
class PlayTest : public LauncherTest {
protected:
    // Makes the player's folder (a name below the start folder) with the stand-in player, and
    // starts the program with that folder stored.
    std::string StartWithPlayerIn(const std::string& name)
    {
        // The path operator binds tighter than the plus, so this is (start / name) + "/". The
        // trailing slash lets tests append a file name directly.
        const std::string folder = start / name + "/";
        WriteTool(folder + "winplay3.exe", log);
        Store("location", folder);
        Start();
        return folder;
    }
};

TEST_F(PlayTest, TheWholeListGoesToTheHandOffFileAndThePlayerGetsItsPath)
{
    const std::string folder = StartWithPlayerIn("player dir");
    // A blank, a plain word, an empty item and a byte that is not valid UTF-8 must all pass
    // through unchanged; the empty one becomes a bare CR LF.
    const std::vector<std::string> items{"/music/a b.mp3", "END", "", "caf\xc3\xa9 \xff.mp3"};
    SetList(items);
    const std::string here = std::filesystem::current_path();
    Form1->play->Click();

    EXPECT_EQ(ReadFile(folder + "list.m3u"), "/music/a b.mp3\r\nEND\r\n\r\ncaf\xc3\xa9 \xff.mp3\r\n");
    // The player runs on its own after Click returns, so its log entry may come later and has to
    // be waited for.
    const auto runs = AwaitRuns(log, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, folder + "winplay3.exe");
    // The folder already ends in a slash and another is put before the name, so the argument holds
    // "//", which names the same file.
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{folder + "/list.m3u"});
    EXPECT_EQ(runs[0].folder, here) << "no folder change";
    // getsid(0) is the session of the test process; a different one shows that the player was
    // started in a session of its own.
    EXPECT_NE(runs[0].session, std::to_string(getsid(0)));
    EXPECT_TRUE(List().empty());
    // The four items handed over, the empty one included; the list itself is already cleared here.
    EXPECT_EQ(Form1->BatchCount, 4);
    EXPECT_FALSE(Form1->play->enabled());
    EXPECT_FALSE(Form1->BitBtn3->enabled());
    EXPECT_TRUE(Form1->ToolLocated);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Form1->AppExec1->Wait());
    EXPECT_FALSE(Form1->AppExec1->ChangeDir());
    EXPECT_EQ(Form1->AppExec1->ExePath(), folder.substr(0, folder.size() - 1));
}

TEST_F(PlayTest, EachPressWritesTheFileAnewAndStartsAnotherPlayer)
{
    const std::string folder = StartWithPlayerIn("player dir");
    SetList({"a", "b"});
    Form1->play->Click();
    // The first press emptied the list and disabled the button, so both are set up again.
    SetList({"c"});
    Form1->play->Click();
    EXPECT_EQ(ReadFile(folder + "list.m3u"), "c\r\n");
    EXPECT_EQ(AwaitRuns(log, 2).size(), 2u);
    // One parameter and a count of 1, not 2 and 3: neither the parameters nor the count pile up
    // from press to press.
    EXPECT_EQ(Form1->AppExec1->ExeParams().count(), 1);
    EXPECT_EQ(Form1->BatchCount, 1);
}

class PlayAwkwardFolderTest : public PlayTest, public testing::WithParamInterface<AwkwardCase> {};

// Quoting: the player gets the hand-off file's path as one argument, byte for byte. A player
// folder holding a quote cannot be written as the program on a command line: it is refused, and
// nothing starts in its place.
TEST_P(PlayAwkwardFolderTest, ThePlayerGetsTheHandOffPathExactly)
{
    // The leading "p" keeps the awkward text from standing first in the folder's name.
    const std::string folder = StartWithPlayerIn("p" + GetParam().text);
    SetList({"x.mp3"});
    Form1->play->Click();
    if (GetParam().text.find('"') != std::string::npos) {
        EXPECT_EQ(Messages(), std::vector<std::string>{"Échec du démarrage (erreur système 123)"});
        EXPECT_EQ(List(), std::vector<std::string>{"x.mp3"});
        EXPECT_TRUE(ReadRuns(log).empty());
        return;
    }
    const auto runs = AwaitRuns(log, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, folder + "winplay3.exe");
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{folder + "/list.m3u"});
    EXPECT_EQ(ReadFile(folder + "list.m3u"), "x.mp3\r\n");
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, PlayAwkwardFolderTest, AwkwardTexts,
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayTest, ARelativePlayerFolderStartingWithADashCannotReadAsAnOption)
{
    WriteTool(start / "-x y/winplay3.exe", log);
    Store("location", "-x y/");
    Start();
    // The stored folder is relative, so it is found only while the start folder is the working
    // one. The expected argument is "./" before "-x y/" and "/list.m3u" after it; without the "./"
    // it would begin with a dash.
    std::filesystem::current_path(start.path()); // the Options dialog's browser went there
    SetList({"x.mp3"});
    Form1->play->Click();
    const auto runs = AwaitRuns(log, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"./-x y//list.m3u"});
}

TEST_F(PlayTest, ADecoyAtTheFirstWordOfThePlayerFolderIsNeverStarted)
{
    // Split at its blank, the unquoted path ".../my tools/winplay3.exe" would name the program
    // ".../my", which exists here and logs to a file of its own.
    WriteTool(start / "my", logs / "decoy");
    const std::string folder = StartWithPlayerIn("my tools");
    SetList({"x.mp3"});
    Form1->play->Click();
    EXPECT_EQ(AwaitRuns(log, 1).size(), 1u);
    EXPECT_TRUE(ReadRuns(logs / "decoy").empty());
}

class PlayStartFailureTest : public PlayTest, public testing::WithParamInterface<StartFailureCase> {};

// Nothing dropped on failure: the list and its buttons stay as they were.
TEST_P(PlayStartFailureTest, ShowsTheLaunchersTextAndKeepsTheList)
{
    const std::string folder = start / "player dir/";
    std::filesystem::create_directories(folder);
    // An empty script stands for the missing player: the folder exists but holds no program.
    if (!GetParam().script.empty()) {
        WriteFileOver(folder + "winplay3.exe", GetParam().script);
        ::chmod((folder + "winplay3.exe").c_str(), GetParam().mode);
    }
    Store("location", folder);
    Start();
    SetList({"a.mp3", "b.mp3"});
    Form1->play->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(List(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
    EXPECT_TRUE(Form1->play->enabled());
    EXPECT_TRUE(Form1->BitBtn3->enabled());
    EXPECT_TRUE(Form1->ToolLocated);
    // The hand-off file is written before the start is tried, so it is there although no player
    // ran.
    EXPECT_EQ(ReadFile(folder + "list.m3u"), "a.mp3\r\nb.mp3\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "ran"));
}

INSTANTIATE_TEST_SUITE_P(Players, PlayStartFailureTest, StartFailures,
                         [](const auto& info) { return info.param.name; });

// A quoted first token ends at the next quote, so such a folder cannot be named: nothing starts.
TEST_F(PlayTest, APlayerFolderWithABlankAndAQuoteStartsNothing)
{
    WriteTool(start / "my \"player/winplay3.exe", log);
    // A command line that quotes the path would end its first token at the folder's own quote and
    // so name "my ", a program that exists here.
    WriteTool(start / "my ", logs / "decoy");
    Store("location", start / "my \"player/");
    Start();
    SetList({"a.mp3"});
    Form1->play->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Échec du démarrage (erreur système 123)"});
    EXPECT_EQ(List(), std::vector<std::string>{"a.mp3"});
    EXPECT_TRUE(ReadRuns(log).empty());
    EXPECT_TRUE(ReadRuns(logs / "decoy").empty());
}

TEST_F(PlayTest, WithoutAPlayerFolderThePressShowsTheOptionsDialog)
{
    StoreNoToolFolders();
    Start();
    ASSERT_FALSE(Form1->ToolLocated);
    SetList({"a.mp3"});
    Form1->play->Click();
    EXPECT_TRUE(Form3->visible());
    EXPECT_EQ(List(), std::vector<std::string>{"a.mp3"});
    EXPECT_FALSE(Form1->ToolLocated) << "an empty folder is never a located tool";
    // SetList enabled both buttons, so it is the press that disabled them, although the list keeps
    // its item.
    EXPECT_FALSE(Form1->play->enabled());
    EXPECT_FALSE(Form1->BitBtn3->enabled());
    EXPECT_FALSE(std::filesystem::exists(start / "list.m3u"));
    EXPECT_TRUE(Messages().empty());
}

// The hand-off file cannot be written: the error box naming it, the list whole, no player started.
TEST_F(PlayTest, AMissingPlayerFolderReportsTheInputOutputError)
{
    Store("location", start / "gone/");
    Start();
    Application->clearMessageBoxes(); // the Options dialog's report of the folder
    SetList({"a.mp3"});
    Form1->play->Click();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
    EXPECT_EQ(MessageBoxes()[0].text, "Invalid filename.\n" + start / "gone/list.m3u: its folder does not exist.");
    EXPECT_EQ(List(), std::vector<std::string>{"a.mp3"});
    EXPECT_TRUE(Form1->play->enabled());
}

// A player's folder the user may not write, as a system-wide install's: the list goes into a
// folder of the user's alone in the runtime folder, and the player is handed that path. Runs as
// an ordinary user, for whom the permissions bind.
class PlayFromAReadOnlyFolderTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        WriteTool(folder + "winplay3.exe", log);
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
        for (const std::string& open : {config.path(), start.path(), logs.path(), runtime.path()})
            std::filesystem::permissions(open, std::filesystem::perms::all);
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_RUNTIME_DIR");
        PlayTest::TearDown();
    }

    // Presses PLAY with one item as the ordinary user; passes when what is seen then passes.
    bool PlaysAsAnOrdinaryUser(const std::function<bool()>& seen)
    {
        return PassesAsUnprivilegedUser([&] {
            Store("location", folder);
            Start();
            SetList({"a.mp3"});
            Form1->play->Click();
            return seen() && !std::filesystem::exists(folder + "list.m3u");
        });
    }

    const std::string folder = start / "player dir/";
    TempDir runtime;
    const std::string own = runtime / "sonvale";
};

TEST_F(PlayFromAReadOnlyFolderTest, TheListGoesToAFolderOfTheUsersOwn)
{
    EXPECT_TRUE(PlaysAsAnOrdinaryUser([&] {
        struct stat info;
        return MessageBoxes().empty() && List().empty() && stat(own.c_str(), &info) == 0 &&
               (info.st_mode & 07777) == 0700 && info.st_uid == geteuid() && ReadFile(own + "/list.m3u") == "a.mp3\r\n";
    }));
    const auto runs = AwaitRuns(log, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{own + "/list.m3u"});
}

// A folder in that place that others may write is never used: PLAY fails, naming it.
TEST_F(PlayFromAReadOnlyFolderTest, AFolderOthersCanWriteIsRefusedAndNamed)
{
    std::filesystem::create_directory(own);
    std::filesystem::permissions(own, std::filesystem::perms::all);
    const std::string whose = geteuid() == 0 ? "it belongs to another user" : "other users can write to it";
    EXPECT_TRUE(PlaysAsAnOrdinaryUser([&] {
        const auto boxes = MessageBoxes();
        const bool passed = boxes.size() == 1 && boxes[0].icon == TMessageIcon::Error &&
                            boxes[0].text ==
                                "File access denied.\n" + own + ": " + whose + ", so it is not a folder of your own." &&
                            List() == std::vector<std::string>{"a.mp3"} && Form1->play->enabled();
        if (!passed)
            std::fprintf(stderr, "boxes %zu: %s\n", boxes.size(), boxes.empty() ? "" : boxes[0].text.c_str());
        return passed;
    }));
    EXPECT_TRUE(std::filesystem::is_empty(own));
    EXPECT_TRUE(ReadRuns(log).empty());
}

// A full disk: a small file system of its own over the player's folder, in a child with its
// own mount table.
TEST_F(PlayTest, AFullDiskLeavesTheEarlierHandOffFileAsItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const std::string folder = start.MakeDir("player dir") + "/";
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("sonvale-test", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(2);
        WriteTool(folder + "winplay3.exe", log);
        WriteFileOver(folder + "list.m3u", "earlier\r\n");
        WriteFileOver(folder + "filler", std::string(1 << 20, 'f')); // as much as fits
        Store("location", folder);
        Start();
        const std::vector<std::string> items(2000, std::string(100, 'x'));
        SetList(items);
        Form1->play->Click();
        const auto boxes = MessageBoxes();
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++files;
        const std::string full = "Disk full.\n" + folder +
                                 "list.m3u: no space left on device. Make room on the drive or choose another one.";
        const bool passed = boxes.size() == 1 && boxes[0].text == full && List() == items &&
                            ReadFile(folder + "list.m3u") == "earlier\r\n" && files == 3;
        if (!passed)
            std::fprintf(stderr, "boxes %zu (%s), list whole %d, earlier kept %d, files %zu\n", boxes.size(),
                         boxes.empty() ? "" : boxes[0].text.c_str(), List() == items,
                         ReadFile(folder + "list.m3u") == "earlier\r\n", files);
        Stop();
        _exit(passed ? 0 : 1);
    }
    const int status = WaitForChild(child);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the child ended by a signal or ran past its time";
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "error box, list whole, earlier file unchanged, no file left behind";
    EXPECT_TRUE(ReadRuns(log).empty());
}

} // namespace
