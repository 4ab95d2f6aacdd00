// Options OK reaches the main window: the tool folder line is as a switch into the current mode
// leaves it, the mode's button is usable again, and the next press acts on the folder just
// stored; an empty tool folder is never a located tool.

#include "tests/launcher/LauncherFixture.h"

namespace {

struct OpeningCase {
    const char* name;
    bool byPlay; // opened by a PLAY press with no player folder, else from the menu
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class OptionsOkThenPlayTest : public LauncherTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OptionsOkThenPlayTest, PlayAtOnceHandsThePlayerTheListItWrote)
{
    const std::string player = start / "player";
    WriteTool(player + "/winplay3.exe", log);
    StoreNoToolFolders();
    Start();
    SetList({"/m/a.mp3", "/m/b.mp3"});
    if (GetParam().byPlay)
        Form1->play->Click();
    else
        Form1->Options1->Click();
    ASSERT_TRUE(Form3->visible());
    Form3->DirectoryListBox2->setDirectory(player);
    Form3->Button1->Click();

    EXPECT_EQ(Form1->Edit1->text(), player + "/");
    EXPECT_EQ(Form1->playing->caption(), "Winplay location:");
    EXPECT_TRUE(Form1->ToolLocated);
    ASSERT_TRUE(Form1->play->enabled());
    Form1->play->Click();

    const auto runs = AwaitRuns(log, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, player + "/winplay3.exe");
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{player + "//list.m3u"});
    EXPECT_EQ(ReadFile(player + "/list.m3u"), "/m/a.mp3\r\n/m/b.mp3\r\n");
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Openings, OptionsOkThenPlayTest,
                         testing::Values(OpeningCase{"FromTheMenu", false}, OpeningCase{"ByPlay", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LauncherTest, OptionsOkThenEncodeAtOnceRunsTheEncoderJustStored)
{
    const std::string encoder = start / "encoder";
    WriteTool(encoder + "/l3enc.exe", log);
    StoreNoToolFolders();
    Start();
    Form1->TabSet1->ClickTab(2);
    SetList({"/w/a.wav"});
    Form1->encode->Click();
    ASSERT_TRUE(Form3->visible());
    ASSERT_FALSE(Form1->encode->enabled());
    Form3->DirectoryListBox3->setDirectory(encoder);
    Form3->Button1->Click();

    EXPECT_EQ(Form1->Edit1->text(), encoder + "/");
    EXPECT_EQ(Form1->playing->caption(), "L3enc location:");
    ASSERT_TRUE(Form1->encode->enabled());
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, encoder + "/l3enc.exe");
    EXPECT_TRUE(List().empty());
}

TEST_F(LauncherTest, OptionsOkWithAnEmptyListLeavesTheButtonDisabled)
{
    Start();
    Form1->Options1->Click();
    Form3->Button1->Click();
    EXPECT_EQ(Form1->Edit1->text(), BuiltToolsFolder());
    EXPECT_FALSE(Form1->play->enabled());
}

// Multimedia play mode has no tool folder: OK leaves its line, which shows what plays, alone.
TEST_F(LauncherTest, OptionsOkInMultimediaPlayModeLeavesItsCaptionAndEdit1)
{
    Start();
    Form1->TabSet1->ClickTab(1);
    Form1->playing->setCaption("Playing: /m/a.mid");
    Form1->Options1->Click();
    Form3->Button1->Click();
    EXPECT_EQ(Form1->playing->caption(), "Playing: /m/a.mid");
    EXPECT_FALSE(Form1->Edit1->visible());
    EXPECT_FALSE(Form1->ToolLocated);
}

// An empty tool folder is never a located tool: each press opens Options, and no hand-off file
// is written anywhere.
TEST_F(LauncherTest, WithAnEmptyPlayerFolderEveryPressOpensOptions)
{
    StoreNoToolFolders();
    Start();
    for (int press = 0; press < 2; ++press) {
        Form3->Hide();
        SetList({"/m/a.mp3"});
        Form1->play->Click();
        EXPECT_TRUE(Form3->visible()) << "press " << press;
        EXPECT_EQ(List(), std::vector<std::string>{"/m/a.mp3"});
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "list.m3u"));
    EXPECT_FALSE(std::filesystem::exists("/list.m3u"));
}

} // namespace
