// The program finds its own tools: while no tool folder is stored, the folder of the program's
// own tools is its value, and while no output folder is stored, the user's music folder is;
// neither is written into the user's settings unless Options OK stores it, and stored values win.

#include "tests/support/SonvaleFixture.h"
#include "tests/support/ToolScript.h"

#include <optional>

namespace {

class SettingDefaultsTest : public SonvaleTest {
protected:
    // Looks for the quoted name and the equals sign in the hive's text, so "loc" would not match
    // "location". Reading the value back would not do, as an absent value and one stored empty
    // both read as "".
    static bool HiveHolds(const std::string& name)
    {
        return ReadFile(TRegistry::HivePath()).find("\"" + name + "\"=") != std::string::npos;
    }
};

TEST_F(SettingDefaultsTest, AFirstStartUsesTheProgramsOwnToolsInBothModesAndStoresNothing)
{
    Start();
    const std::string tools = BuiltToolsFolder();
    EXPECT_EQ(Form1->Edit1->text(), tools);
    EXPECT_TRUE(Form1->ToolLocated);
    // Tab 2 shows the encoder's folder and tab 0 the player's. With neither stored, both must fall
    // back to the same tools folder, also after switching back.
    Form1->TabSet1->ClickTab(2);
    EXPECT_EQ(Form1->Edit1->text(), tools);
    EXPECT_TRUE(Form1->ToolLocated);
    Form1->TabSet1->ClickTab(0);
    EXPECT_EQ(Form1->Edit1->text(), tools);
    // Closing writes settings, so the hive is examined after it: a default taken over by mistake
    // would show up here. Finding "last" proves that something was written, without which the
    // three absences would mean little.
    Form1->Exit1->Click();
    for (const char* name : {"location", "locenc", "encdir"})
        EXPECT_FALSE(HiveHolds(name)) << name;
    EXPECT_TRUE(HiveHolds("last")) << "closing still stores what it always did";
}

TEST_F(SettingDefaultsTest, StoredFoldersWinOverTheDefaults)
{
    const std::string player = start.MakeDir("player"), encoder = start.MakeDir("encoder"),
                      output = start.MakeDir("output");
    // Values are stored with a closing "/". The main window shows them as stored, while the
    // browsers give the folder without it. "location" belongs to the second browser, "locenc" to
    // the third and "encdir" to the first.
    Store("location", player + "/");
    Store("locenc", encoder + "/");
    Store("encdir", output + "/");
    Start();
    EXPECT_EQ(Form1->Edit1->text(), player + "/");
    EXPECT_EQ(Form3->DirectoryListBox1->directory(), output);
    EXPECT_EQ(Form3->DirectoryListBox2->directory(), player);
    EXPECT_EQ(Form3->DirectoryListBox3->directory(), encoder);
    Form1->TabSet1->ClickTab(2);
    EXPECT_EQ(Form1->Edit1->text(), encoder + "/");
}

TEST_F(SettingDefaultsTest, WithNoOutputFolderStoredEncodeWritesIntoTheMusicFolder)
{
    const std::string log = start / "runs";
    WriteTool(start / "encoder/l3enc.exe", log);
    Store("locenc", start / "encoder/");
    Start();
    Form1->TabSet1->ClickTab(2);
    Form1->ListBox1->items().Add("/w/song.wav");
    // The item was added directly to the list and not through the window, so the button is enabled
    // by hand.
    Form1->encode->setEnabled(true);
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    // The folder's closing "/" and the one before the file name both stay, hence "//", which POSIX
    // reads as one. An empty folder would have left "/song.mp3".
    EXPECT_EQ(runs[0].arguments.at(1), start.path() + "//song.mp3") << "not /song.mp3 at the root";
    EXPECT_FALSE(HiveHolds("encdir"));
}

// One row sets up the places a music folder can come from and names the one that must win. The
// test puts the home folder before variable, whereas userDirs keeps "$HOME" as literal text for
// the program to resolve.
struct MusicCase {
    const char* name;
    std::optional<std::string> variable; // XDG_MUSIC_DIR, below the home folder; none: unset
    std::string userDirs;                // the user-dirs.dirs file's text; "" for none
    std::vector<std::string> folders;    // made below the home folder
    std::string music;                   // the folder expected, below the home folder
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }

class MusicFolderTest : public SettingDefaultsTest, public testing::WithParamInterface<MusicCase> {
protected:
    void SetUp() override
    {
        SettingDefaultsTest::SetUp();
        // The old value is copied into a string because the pointer from getenv may not outlive
        // the setenv that follows.
        savedHome_ = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
        setenv("HOME", home.path().c_str(), 1);
    }
    void TearDown() override
    {
        // The base class finishes first, so HOME still names the temporary folder while it does.
        SettingDefaultsTest::TearDown();
        if (savedHome_)
            setenv("HOME", savedHome_->c_str(), 1);
    }

    TempDir home;

private:
    std::optional<std::string> savedHome_;
};

// The output browser shows the music folder at a first start, and OK stores it.
TEST_P(MusicFolderTest, IsTheOutputFolderUntilOneIsStored)
{
    // Folders, variable and file must all be in place before Start, which picks the default.
    // Folders a row leaves out, such as "Gone" and "Lost", stay missing on purpose.
    for (const std::string& folder : GetParam().folders)
        home.MakeDir(folder);
    if (GetParam().variable)
        setenv("XDG_MUSIC_DIR", (home / *GetParam().variable).c_str(), 1);
    else
        unsetenv("XDG_MUSIC_DIR");
    if (!GetParam().userDirs.empty())
        config.WriteFile("user-dirs.dirs", GetParam().userDirs);
    // Brings the expected path to the browser's form, without a closing separator. For ".",
    // "/tmp/x/." normalizes to "/tmp/x/" and is cut to "/tmp/x"; "/tmp/x/Songs" passes unchanged.
    const std::string expected = std::filesystem::path(home / GetParam().music).lexically_normal().string();
    const std::string music = expected.ends_with('/') ? expected.substr(0, expected.size() - 1) : expected;
    Start();
    EXPECT_EQ(Form3->DirectoryListBox1->directory(), music);
    EXPECT_TRUE(MessageBoxes().empty());
    Form3->Button1->Click();
    EXPECT_EQ(Stored("encdir"), music + "/");
}

// The rows go down the order of precedence. The first creates all three candidate folders, so only
// precedence can decide for "Tunes"; the last creates none and leaves the home folder itself.
INSTANTIATE_TEST_SUITE_P(
    Folders, MusicFolderTest,
    testing::Values(
        MusicCase{"TheEnvironmentFirst", "Tunes", "XDG_MUSIC_DIR=\"$HOME/Songs\"\n", {"Tunes", "Songs", "Music"},
                  "Tunes"},
        MusicCase{"ThenTheUserDirsFile", std::nullopt,
                  "# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Songs\"\n",
                  {"Songs", "Music"}, "Songs"},
        MusicCase{"AFolderThatIsNotThereIsPassedOver", "Gone", "XDG_MUSIC_DIR=\"$HOME/Lost\"\n", {"Music"}, "Music"},
        MusicCase{"ThenMusicInTheHomeFolder", std::nullopt, "", {"Music"}, "Music"},
        MusicCase{"ElseTheHomeFolder", std::nullopt, "", {}, "."}),
    [](const auto& info) { return info.param.name; });

} // namespace
