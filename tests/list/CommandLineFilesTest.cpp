// The files named on the command line, as the window takes them once start-up has finished: the
// mode of the first, its files added as ADD adds them, lists loaded as Load List loads them, and
// one message naming what was not taken.

#include "tests/support/SonvaleFixture.h"

#include <ostream>

namespace {

// Where the command line's files lie: files of every kind, a list of each mode's own, a PLS
// playlist, a text file and a folder of MIDI files.
class CommandLineFilesTest : public SonvaleTest {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        for (const char* name : {"a.mp3", "b.mid", "c.wav", "d.avi", "notes.txt"})
            media.WriteFile(name, "");
        media.WriteFile("party.m3u", "a.mp3\r\n" + (media / "c.wav") + "\r\n");
        media.WriteFile("evening.m3m", "b.mid\r\nd.avi\r\n");
        media.WriteFile("radio.pls", "[playlist]\nFile1=file://" + (media / "a.mp3") + "\nNumberOfEntries=1\n");
        media.WriteFile("tunes/z.mid", "");
    }

    std::vector<std::string> List() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }

    TempDir media;
};

// Each name is a file in the media folder.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int mode;
    std::vector<std::string> list;
    std::vector<std::string> notAdded; // the message's lines, "name: reason"
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

const char* const Mp3Kinds = "not a file of the kinds *.mp3;*.mmp";
const char* const MultiMediaKinds = "not a file of the kinds *.mid;*.wav;*.avi";

class CommandLineTableTest : public CommandLineFilesTest, public testing::WithParamInterface<CommandLineCase> {
protected:
    std::string Path(const std::string& name) const { return media / name; }

    std::vector<std::string> Paths(const std::vector<std::string>& names) const
    {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(Path(name));
        return paths;
    }
};

TEST_P(CommandLineTableTest, StartsInTheFirstFilesModeWithTheFilesTaken)
{
    const CommandLineCase& c = GetParam();
    Start();
    Form1->OpenFiles(Paths(c.arguments));

    EXPECT_EQ(Form1->TabSet1->tabIndex(), c.mode);
    EXPECT_EQ(Form1->Edit2->text(), std::to_string(c.mode)) << "the controls are set up for the mode";
    EXPECT_EQ(List(), Paths(c.list));
    TBitBtn* const actionButtons[] = {Form1->play, Form1->playmid, Form1->encode};
    EXPECT_EQ(actionButtons[c.mode]->enabled(), !c.list.empty());
    if (c.notAdded.empty()) {
        EXPECT_TRUE(MessageBoxes().empty()) << MessageBoxes()[0].text;
        return;
    }
    std::string text = "Not added:";
    for (const std::string& line : c.notAdded)
        text += "\n" + Path(line);
    ASSERT_EQ(MessageBoxes().size(), 1u) << "one message names all the files not taken";
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::None);
    EXPECT_EQ(MessageBoxes()[0].text, text);
}

INSTANTIATE_TEST_SUITE_P(
    Sonvale, CommandLineTableTest,
    testing::Values(
        CommandLineCase{"NoFile", {}, 0, {}, {}},
        CommandLineCase{"Mp3File", {"a.mp3"}, 0, {"a.mp3"}, {}},
        CommandLineCase{"WaveFileIsMultiMedia", {"c.wav"}, 1, {"c.wav"}, {}},
        CommandLineCase{"MidiWaveAndAvi", {"b.mid", "c.wav", "d.avi"}, 1, {"b.mid", "c.wav", "d.avi"}, {}},
        CommandLineCase{"Mp3ThenWave", {"a.mp3", "c.wav"}, 0, {"a.mp3"}, {std::string("c.wav: ") + Mp3Kinds}},
        CommandLineCase{"ListOfTheMp3Mode", {"party.m3u"}, 0, {"a.mp3", "c.wav"}, {}},
        CommandLineCase{"ListOfTheMultiMediaMode", {"evening.m3m", "c.wav"}, 1, {"b.mid", "d.avi", "c.wav"}, {}},
        CommandLineCase{"PlsPlaylist", {"radio.pls"}, 0, {"a.mp3"}, {}},
        CommandLineCase{"FolderBringsItsFilesOfTheMode", {"b.mid", "tunes"}, 1, {"b.mid", "tunes/z.mid"}, {}},
        CommandLineCase{"MissingFileAndTextFile",
                        {"b.mid", "gone.wav", "notes.txt", "gone.m3m"},
                        1,
                        {"b.mid"},
                        {"gone.wav: not found", std::string("notes.txt: ") + MultiMediaKinds, "gone.m3m: not found"}},
        CommandLineCase{"KindlessFirstFileLeavesTheModeToTheNext",
                        {"notes.txt", "d.avi"},
                        1,
                        {"d.avi"},
                        {std::string("notes.txt: ") + MultiMediaKinds}}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// The window starts as it always does, and then enters the mode as a click on its tab would:
// the folder browsed at start is stored as the MP3 mode's, and the browser goes to the folder
// last browsed in the mode entered.
TEST_F(CommandLineFilesTest, EntersTheModeAsAClickOnItsTabDoes)
{
    const std::string lastmid = start.MakeDir("midi");
    Store("lastmid", lastmid);
    Start();
    Form1->OpenFiles({media / "b.mid"});
    EXPECT_EQ(Stored("last"), start.path());
    EXPECT_EQ(Form1->DirectoryListBox1->directory(), lastmid);
    EXPECT_EQ(Form1->FileListBox1->mask(), "*.mid");
    EXPECT_TRUE(Form1->Timer1->enabled());
    EXPECT_FALSE(Form1->Edit1->visible());
    EXPECT_EQ(List(), std::vector<std::string>{media / "b.mid"}) << "the switch empties the list before the files come";
    EXPECT_TRUE(Form1->playmid->enabled());
}

} // namespace
