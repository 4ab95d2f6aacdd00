// The whole job as a user does it, with the real encoder and player from the build: Options
// pointed at their folder, two WAVE files encoded through Encode, and the MP3 files made handed
// to the player by PLAY; a FLAC file found through the filter box encoded beside a WAVE file.

#include "tests/support/Eventually.h"
#include "tests/support/SonvaleFixture.h"
#include "tests/tools/Sound.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>

namespace {

class WalkThroughTest : public SonvaleTest {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        // The tools started by the program inherit its environment: silent, ending after their
        // list, and with no window on a display the developer may have open.
        setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 1);
        setenv("SONVALE_PLAYER_QUIT_AT_END", "1", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // The build's tools, in a folder of the test's own: PLAY writes its list beside the
        // player, where no other test running at the same time reads or removes it.
        for (const char* tool : {"winplay3.exe", "l3enc.exe"})
            std::filesystem::create_symlink(std::filesystem::canonical(SONVALE_TOOLS_DIR) / tool, tools / tool);
        ToolsFolder = Real(tools);
    }

    void TearDown() override
    {
        SonvaleTest::TearDown();
        unsetenv("SONVALE_AUDIO_SINK");
        unsetenv("SONVALE_PLAYER_QUIT_AT_END");
    }

    // Goes to the folder as a person does: double-clicks the root, then each level below it.
    static void Browse(TDirectoryListBox* browser, const std::string& folder)
    {
        browser->DblClickEntry(0);
        size_t depth = 1;
        for (const auto& level : std::filesystem::path(folder).relative_path()) {
            const std::vector<std::string> entries = browser->entries();
            const auto entry = std::find(entries.begin() + static_cast<long>(depth), entries.end(), level.string());
            ASSERT_NE(entry, entries.end()) << level << " in " << browser->directory();
            browser->DblClickEntry(static_cast<int>(entry - entries.begin()));
            ++depth;
        }
        ASSERT_EQ(browser->directory(), folder);
    }

    // Options > Change: the output folder and both tool folders, then OK.
    static void SetOptions(const std::string& outputFolder, const std::string& toolsFolder)
    {
        Form1->Options1->Click();
        ASSERT_TRUE(Form3->visible());
        Browse(Form3->DirectoryListBox1, outputFolder);
        Browse(Form3->DirectoryListBox2, toolsFolder);
        Browse(Form3->DirectoryListBox3, toolsFolder);
        Form3->Button1->Click();
        ASSERT_FALSE(Form3->visible());
    }

    // Every file the file list shows in the folder, selected by a click and a Shift+click, then ADD.
    static void AddAllIn(const std::string& folder)
    {
        Browse(Form1->DirectoryListBox1, folder);
        TFileListBox* files = Form1->FileListBox1;
        ASSERT_GT(files->items().count(), 0);
        files->ClickItem(0);
        files->ClickItem(files->items().count() - 1, ssShift);
        Form1->BitBtn1->Click();
    }

    // The path of a real folder: the browsers show folders as the file system names them.
    static std::string Real(const TempDir& folder) { return std::filesystem::canonical(folder.path()).string(); }

    TempDir sounds;
    TempDir encoded;
    TempDir logs;
    TempDir tools;
    std::string ToolsFolder;
};

// Standard output sent to a file for as long as the object lives, so that a program started
// meanwhile writes its lines there.
class CapturedOutput {
public:
    explicit CapturedOutput(const std::string& path)
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    ~CapturedOutput()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// Waits at most 30 s for the file to end with the text.
testing::AssertionResult AwaitEnding(const std::string& path, const std::string& text)
{
    return Eventually([&] { return ReadFile(path).ends_with(text); }, std::chrono::seconds(30),
                      path + " to end with \"" + text + "\"");
}

TEST_F(WalkThroughTest, EncodeMakesPlayableMp3FilesAndPlayHandsThemToThePlayer)
{
    const double seconds = 1.0;
    const double frame = 1152.0 / 44100;
    WriteTone(sounds / "tone one.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, seconds, 440});
    WriteTone(sounds / "tone two.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, seconds, 880});
    const std::string output = Real(encoded);
    Start();
    SetOptions(output, ToolsFolder);
    EXPECT_EQ(Stored("locenc"), ToolsFolder + "/");
    EXPECT_EQ(Stored("location"), ToolsFolder + "/");

    Form1->TabSet1->ClickTab(2);
    EXPECT_TRUE(Form1->encode->visible());
    AddAllIn(Real(sounds));
    ASSERT_EQ(Form1->ListBox1->items().count(), 2);
    Form1->encode->Click();

    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Form1->ListBox1->items().count(), 0);
    EXPECT_TRUE(Form1->visible());
    const std::string one = output + "/tone on.mp3", two = output + "/tone tw.mp3";
    for (const auto& [mp3, frequency] : {std::pair{one, 440.0}, std::pair{two, 880.0}}) {
        const Decoded sound = Decode(mp3);
        EXPECT_NEAR(sound.seconds(), seconds, frame) << mp3;
        EXPECT_NEAR(ToneFrequency(sound), frequency, 5) << mp3;
    }

    Form1->TabSet1->ClickTab(0);
    EXPECT_TRUE(Form1->play->visible());
    EXPECT_EQ(Form1->Edit1->text(), ToolsFolder + "/");
    AddAllIn(output);
    ASSERT_EQ(Form1->ListBox1->items().count(), 2);
    const std::string lines = logs / "player output";
    {
        CapturedOutput captured(lines);
        Form1->play->Click();
    }

    EXPECT_EQ(ReadFile(ToolsFolder + "/list.m3u"), one + "\r\n" + two + "\r\n");
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Form1->ListBox1->items().count(), 0);
    ASSERT_TRUE(AwaitEnding(lines, "end of list\n")) << ReadFile(lines);
    EXPECT_EQ(ReadFile(lines), "playing 1: " + one + "\nended 1: " + one + "\nplaying 2: " + two + "\nended 2: " + two +
                                   "\nend of list\n");
}

// The filter box offers each kind the encoder reads: a FLAC file found through its entry and a
// WAVE file beside it through the entry for all of them are encoded alike.
TEST_F(WalkThroughTest, EncodeTakesAFlacFileFoundThroughTheFilterBox)
{
    const double seconds = 1.0;
    const double frame = 1152.0 / 44100;
    WriteTone(sounds / "flac tone.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, seconds, 440});
    WriteTone(sounds / "wave tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, seconds, 880});
    sounds.WriteFile("notes.txt", "not a sound\n");
    const std::string output = Real(encoded);
    Start();
    SetOptions(output, ToolsFolder);
    Form1->TabSet1->ClickTab(2);
    const std::vector<std::string> kinds = Form1->FilterComboBox1->descriptions();
    ASSERT_EQ(kinds.front(), "WAVE Files (*.wav)");
    ASSERT_EQ(kinds.back(), "All files (*.*)");
    const auto entry = [&](const std::string& description) {
        const auto found = std::find(kinds.begin(), kinds.end(), description);
        EXPECT_NE(found, kinds.end()) << description;
        return static_cast<int>(found - kinds.begin());
    };

    Form1->FilterComboBox1->SelectEntry(entry("FLAC files (*.flac)"));
    AddAllIn(Real(sounds));
    Form1->FilterComboBox1->SelectEntry(entry("All sound files (*.wav;*.aif;*.aiff;*.flac;*.ogg;*.opus)"));
    EXPECT_EQ(Form1->FileListBox1->items().count(), 2) << "the text file is left out";
    Form1->FileListBox1->ClickItem(1);
    Form1->BitBtn1->Click();
    ASSERT_EQ(Form1->ListBox1->items().count(), 2);
    Form1->encode->Click();

    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Form1->ListBox1->items().count(), 0);
    for (const auto& [mp3, frequency] :
         {std::pair{output + "/flac to.mp3", 440.0}, std::pair{output + "/wave to.mp3", 880.0}}) {
        const Decoded sound = Decode(mp3);
        EXPECT_NEAR(sound.seconds(), seconds, frame) << mp3;
        EXPECT_NEAR(ToneFrequency(sound), frequency, 5) << mp3;
    }
}

} // namespace
