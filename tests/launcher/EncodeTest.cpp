// Encode in encode mode: one waited encoder run per item, the output names and their numbering,
// and what the list, buttons and window show after each press.

#include "platform/vcl/TestSeam.h"
#include "tests/launcher/LauncherFixture.h"
#include "tests/support/ChildProcess.h"

#include <QEvent>

namespace {

// Records each time the main window is hidden or shown, with the number of encoder runs by then.
class VisibilityRecorder : public QObject {
public:
    // The filter sits on this one window, so hiding or showing its child widgets is not recorded.
    // Qt drops the filter when the recorder is destroyed, so a recorder local to a test leaves
    // nothing behind on the window.
    VisibilityRecorder(QWidget* window, const std::string& log) : log_(log) { window->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The log is read while the event is being delivered, so the count is the number of runs
        // logged before the window changed. Hidden with 0 and shown with 3 means the window went
        // before the first run and came back after the third was logged.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
            changes.push_back({event->type() == QEvent::Show ? "shown" : "hidden", ReadRuns(log_).size()});
        // Returning false passes the event on, so the window hides and shows as it would without
        // the recorder.
        return false;
    }

    std::vector<std::pair<std::string, size_t>> changes;

private:
    std::string log_;
};

using Changes = std::vector<std::pair<std::string, size_t>>;

class EncodeTest : public LauncherTest {
protected:
    // The encoder's folder holds the stand-in encoder; the output folder exists; the program is
    // started and switched to encode mode.
    void StartEncodeMode(const std::string& encoderFolder = "encoder dir/", const std::string& then = "")
    {
        WriteTool(start / encoderFolder + "l3enc.exe", log, then);
        StartEncodeModeWithout(encoderFolder);
    }

    // The same start without writing an encoder, for tests that need a broken one, or none, in the
    // folder. The folders are stored before Start, and the output folder is made here, so a test
    // can put taken names into it only afterwards.
    void StartEncodeModeWithout(const std::string& encoderFolder)
    {
        std::filesystem::create_directories(output);
        Store("locenc", start / encoderFolder);
        Store("encdir", output);
        Start();
        Form1->TabSet1->ClickTab(2);
    }

    // The arguments expected while the flags field is left alone: input, output, then the flags
    // split into words. A test that changes the field spells out its own list.
    static std::vector<std::string> Arguments(const std::string& input, const std::string& output)
    {
        return {input, output, "-br", "128000", "-hq"};
    }

    // This ends in a slash and the program puts another before the file name, so the expected
    // outputs hold two: "out dir//a.mp3". That is why the names in the tests below are written
    // with a leading slash.
    const std::string output = start / "out dir/";
};

TEST_F(EncodeTest, EachItemIsEncodedInListOrderInTheEncodersFolder)
{
    // The pause makes each run last a little, so a launcher that did not wait for its encoder
    // could show the window again before three runs were logged.
    StartEncodeMode("encoder dir/", "sleep 0.05");
    const std::string in = start / "in dir/";
    SetList({in + "a.wav", in + "b.wav", in + "c.wav"});
    // Shown before the recorder exists, so that this event is not counted among the changes.
    Form1->Show();
    VisibilityRecorder window(Form1->widget(), log);
    Form1->encode->Click();
    EXPECT_EQ(window.changes, (Changes{{"hidden", 0}, {"shown", 3}}));

    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        EXPECT_EQ(runs[i].program, start / "encoder dir/l3enc.exe");
        EXPECT_EQ(runs[i].arguments, Arguments(in + name + ".wav", output + "/" + name + ".mp3"));
        EXPECT_EQ(runs[i].folder, start / "encoder dir");
        // getsid(0) is the session of this process, in which the form runs too, so every encoder
        // must have been put into another session.
        EXPECT_NE(runs[i].session, std::to_string(getsid(0)));
    }
    EXPECT_EQ(Form1->AppExec1->ErrNo(), 0) << "each run was waited for";
    // The press moves the whole process into the encoder's folder and leaves it there, which
    // matters to anything that uses a relative path afterwards.
    EXPECT_EQ(std::filesystem::current_path(), start / "encoder dir");
    EXPECT_TRUE(List().empty());
    // The count still tells the size of the batch after the list has been emptied.
    EXPECT_EQ(Form1->BatchCount, 3);
    EXPECT_FALSE(Form1->encode->enabled());
    EXPECT_FALSE(Form1->BitBtn3->enabled());
    EXPECT_TRUE(Form1->ToolLocated);
    EXPECT_TRUE(Form1->visible());
    EXPECT_FALSE(Form3->visible());
    EXPECT_TRUE(Messages().empty());
    // Three runs leave one parameter entry, not three: the entries of earlier items must not pile
    // up and reach a later encoder.
    EXPECT_EQ(Form1->AppExec1->ExeParams().count(), 1);
}

// Whole batches: an item that reads "end" is an ordinary item.
TEST_F(EncodeTest, AnItemReadingEndIsEncodedLikeTheOthers)
{
    StartEncodeMode();
    SetList({"/w/a.wav", "END", "/w/b.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 3u);
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Form1->BatchCount, 3);
}

// The flags text is meant to be several arguments: it stays as typed, even if never stored.
TEST_F(EncodeTest, TheFlagsFieldIsReadAsTypedAtEachPress)
{
    StartEncodeMode();
    // The field is changed after the program has started and is not stored, so the press has to
    // read the field itself. The quotes group words and are then dropped: -b "x y" --hq becomes
    // the three arguments -b, x y and --hq.
    Form3->Edit1->setText("-b \"x y\" --hq");
    SetList({"/w/a.wav"});
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{"/w/a.wav", output + "/a.mp3", "-b", "x y", "--hq"}));
}

class EncodeAwkwardPathTest : public EncodeTest, public testing::WithParamInterface<AwkwardCase> {};

// Quoting: input and output reach the encoder each as one argument, byte for byte, from an
// input folder, file name and output folder that all hold the text; the encoder's folder holds
// it too, and is the program's folder and current folder as it is, unless it holds a quote,
// which no program name on a command line can (PlayTest shows that refused).
TEST_P(EncodeAwkwardPathTest, TheEncoderGetsEachPathExactly)
{
    const std::string text = GetParam().text;
    const std::string encoder = start / ("enc" + (text.find('"') == std::string::npos ? text : ""));
    WriteTool(encoder + "/l3enc.exe", log);
    const std::string out = start / ("out " + text) + "/";
    std::filesystem::create_directories(out);
    Store("locenc", encoder + "/");
    Store("encdir", out);
    Start();
    Form1->TabSet1->ClickTab(2);
    // The text is part of the folder's name and the whole of the file's name, so both places are
    // tried at once. The input is not created, as only the names passed on are compared.
    const std::string item = start / ("in " + text) + "/" + text;
    SetList({item});
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, encoder + "/l3enc.exe");
    EXPECT_EQ(runs[0].folder, encoder);
    // The whole text is expected in the output name, so this holds for texts that the naming rule
    // leaves uncut: at most seven characters and no dot.
    EXPECT_EQ(runs[0].arguments, Arguments(item, out + "/" + text + ".mp3"));
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, EncodeAwkwardPathTest, AwkwardTexts, [](const auto& info) { return info.param.name; });

TEST_F(EncodeTest, RelativePathsStartingWithADashCannotReadAsOptions)
{
    StartEncodeMode();
    // Stored after the program has started and still honoured below, so the output folder is
    // looked up at the press.
    Store("encdir", "-out/");
    SetList({"-rf x.wav"});
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    // Both paths gain "./", so neither argument begins with a dash. The output also keeps the
    // doubled slash: "-out/" becomes "./-out//-rf x.mp3".
    EXPECT_EQ(runs[0].arguments, Arguments("./-rf x.wav", "./-out//-rf x.mp3"));
}

TEST_F(EncodeTest, ADecoyAtTheFirstWordOfTheEncoderFolderIsNeverStarted)
{
    // A command line left unquoted and cut at the space in "my encoder/l3enc.exe" would name this
    // file. It logs to a file of its own, so a wrong start can be told from a right one.
    WriteTool(start / "my", logs / "decoy");
    StartEncodeMode("my encoder/");
    SetList({"/w/a.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 1u);
    EXPECT_TRUE(ReadRuns(logs / "decoy").empty());
}

struct NameCase {
    const char* name;
    std::string item;
    std::vector<std::string> existing; // below the output folder
    std::string output;                // below the output folder; "" when numbering is exhausted
};

// GoogleTest finds this by its name and prints the case's name in its output instead of the raw
// bytes of the struct.
void PrintTo(const NameCase& names, std::ostream* out) { *out << names.name; }

// Builds the list of files that block numbering: first, then the stem with its last characters
// replaced by each number, one character per digit. Taken("/song.mp3", 0, 41, "son0") gives
// /song.mp3, /son0.mp3 to /son9.mp3, then /so10.mp3 to /so41.mp3. The final 0 of the stem only
// holds a place.
std::vector<std::string> Taken(const std::string& first, int from, int to, const std::string& stem)
{
    std::vector<std::string> names{first};
    for (int n = from; n <= to; ++n) {
        const std::string digits = std::to_string(n);
        // The cut is made in bytes, so the stem must be ASCII, and it needs at least as many
        // characters as the number has digits.
        names.push_back("/" + stem.substr(0, stem.size() - digits.size()) + digits + ".mp3");
    }
    return names;
}

// The names of stem followed by each number from..to in its last characters (one per digit),
// after first; stem is given as its characters, so a UTF-8 one is cut by characters.
std::vector<std::string> TakenNames(const std::string& first, int from, int to, const std::vector<std::string>& stem)
{
    std::vector<std::string> names{first};
    for (int n = from; n <= to; ++n) {
        const std::string digits = std::to_string(n);
        std::string name = "/";
        // The sum on the left avoids an unsigned subtraction that would wrap if the digits
        // outnumbered the characters; the loop then adds nothing. With a stem of two characters
        // and the number 3, the first character is kept and the name ends in "3.mp3".
        for (size_t c = 0; c + digits.size() < stem.size(); ++c)
            name += stem[c];
        names.push_back(name + digits + ".mp3");
    }
    return names;
}

class OutputNameTest : public EncodeTest, public testing::WithParamInterface<NameCase> {};

TEST_P(OutputNameTest, TheOutputNameIsDerivedAndNumberedByTheRule)
{
    StartEncodeMode();
    // These files can be written only now, because StartEncodeMode makes the output folder.
    for (const std::string& name : GetParam().existing)
        WriteFileOver(output + name, "taken");
    SetList({GetParam().item});
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    if (GetParam().output.empty()) {
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n" + GetParam().item +
                                                       ": every numbered output name is taken"});
        EXPECT_EQ(List(), std::vector<std::string>{GetParam().item});
        EXPECT_TRUE(Form1->encode->enabled()) << "the item can be encoded again";
    } else {
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].arguments.at(1), output + GetParam().output);
        EXPECT_TRUE(List().empty());
    }
    // The search for a free name must only look: a file that was there before the press keeps its
    // content, whether or not a free name was found.
    for (const std::string& name : GetParam().existing)
        EXPECT_EQ(ReadFile(output + name), "taken");
}

// The name runs from the last slash to the first dot after it, cut to seven characters. While it
// is taken, a number from 0 to 99 replaces as many of its last characters as it has digits: song,
// son0 to son9, so10 to so99. A one-character name ends at 9, and an empty one has nothing to
// replace. Valid UTF-8 is counted in characters, anything else in bytes, so abcdef\xe4\xb8 is cut
// to abcdef\xe4. Some literals are split because a hex escape would swallow the hex digits that
// follow it.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTest,
    testing::Values(NameCase{"SevenCharactersOfALongName", "/w/mysong12.wav", {}, "/mysong1.mp3"},
                    NameCase{"UpToTheFirstDot", "/w/a.b.wav", {}, "/a.mp3"},
                    NameCase{"NoDot", "/w/abc", {}, "/abc.mp3"},
                    NameCase{"NoDotLong", "/w/abcdefghij", {}, "/abcdefg.mp3"},
                    NameCase{"DotInAFolderOnly", "/w.x/abc", {}, "/abc.mp3"},
                    NameCase{"NoSeparator", "song.wav", {}, "/song.mp3"},
                    NameCase{"OneTaken", "/w/song.wav", {"/song.mp3"}, "/son0.mp3"},
                    NameCase{"ZeroToThreeTaken", "/w/song.wav", Taken("/song.mp3", 0, 3, "son0"), "/son4.mp3"},
                    NameCase{"ZeroToNineTaken", "/w/song.wav", Taken("/song.mp3", 0, 9, "son0"), "/so10.mp3"},
                    NameCase{"OnToTwoDigits", "/w/song.wav", Taken("/song.mp3", 0, 41, "son0"), "/so42.mp3"},
                    NameCase{"LongNameNumbered", "/w/mysong12.wav", Taken("/mysong1.mp3", 0, 10, "mysong0"),
                             "/myson11.mp3"},
                    NameCase{"AllTaken", "/w/song.wav", Taken("/song.mp3", 0, 99, "son0"), ""},
                    NameCase{"OneCharacterTakesOneDigit", "/w/a.wav", Taken("/a.mp3", 0, 4, "0"), "/5.mp3"},
                    NameCase{"OneCharacterExhaustedAfterNine", "/w/a.wav", Taken("/a.mp3", 0, 9, "0"), ""},
                    NameCase{"EmptyItemFree", "", {}, "/.mp3"},
                    NameCase{"EmptyItemTaken", "", {"/.mp3"}, ""},
                    NameCase{"FolderItemTaken", "/w/", {"/.mp3"}, ""},
                    NameCase{"Utf8SevenCharacters", "/w/uni-\u00e9\u4e2d\u6587\U0001f3b5.wav", {},
                             "/uni-\u00e9\u4e2d\u6587.mp3"},
                    NameCase{"Utf8FourByteCharacters",
                             "/w/ab\U0001f3b5\U0001f3b5\U0001f3b5\U0001f3b5\U0001f3b5\U0001f3b5.wav",
                             {},
                             "/ab\U0001f3b5\U0001f3b5\U0001f3b5\U0001f3b5\U0001f3b5.mp3"},
                    NameCase{"Utf8DigitReplacesACharacter", "/w/uni-\u00e9\u4e2d\u6587.wav",
                             {"/uni-\u00e9\u4e2d\u6587.mp3"}, "/uni-\u00e9\u4e2d0.mp3"},
                    NameCase{"Utf8TwoDigitsReplaceTwoCharacters", "/w/uni-\u00e9\u4e2d\u6587.wav",
                             TakenNames("/uni-\u00e9\u4e2d\u6587.mp3", 0, 9,
                                        {"u", "n", "i", "-", "\u00e9", "\u4e2d", "0"}),
                             "/uni-\u00e910.mp3"},
                    NameCase{"Utf8TwoCharactersNumbered", "/w/\U0001f3b5\U0001f3b5.wav",
                             TakenNames("/\U0001f3b5\U0001f3b5.mp3", 0, 3, {"\U0001f3b5", "0"}), "/\U0001f3b54.mp3"},
                    NameCase{"NotUtf8CountedInBytes", "/w/\xff\xfe" "abcdefg.wav", {}, "/\xff\xfe" "abcde.mp3"},
                    NameCase{"BrokenUtf8CountedInBytes", "/w/\u00e9\xff" "abcdef.wav", {}, "/\u00e9\xff" "abcd.mp3"},
                    NameCase{"CutUtf8SequenceCountedInBytes", "/w/abcdef\xe4\xb8.wav", {}, "/abcdef\xe4.mp3"}),
    [](const auto& info) { return info.param.name; });

class EncodeStartFailureTest : public EncodeTest, public testing::WithParamInterface<StartFailureCase> {};

// Nothing dropped on failure: each item whose encoder could not start stays, and one message
// names them with the launcher's text; the window comes back.
TEST_P(EncodeStartFailureTest, ShowsTheLaunchersTextForEachItemAndKeepsThem)
{
    const std::string folder = start / "encoder dir/";
    std::filesystem::create_directories(folder);
    // An empty script stands for a folder with no encoder in it. The folder exists in every case,
    // so the failure comes from the program file and not from its folder.
    if (!GetParam().script.empty()) {
        WriteFileOver(folder + "l3enc.exe", GetParam().script);
        ::chmod((folder + "l3enc.exe").c_str(), GetParam().mode);
    }
    StartEncodeModeWithout("encoder dir/");
    SetList({"/w/a.wav", "/w/b.wav"});
    Form1->Show();
    VisibilityRecorder window(Form1->widget(), log);
    Form1->encode->Click();
    // One hide and one show for two failed items: the window stays away for the whole batch and
    // does not flicker between items.
    EXPECT_EQ(window.changes, (Changes{{"hidden", 0}, {"shown", 0}}));
    // The second item is tried although the first could not start. Only a cancel ends a batch
    // early; a failed start does not.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n/w/a.wav: " + std::string(GetParam().message) +
                                                   "\n/w/b.wav: " + GetParam().message});
    EXPECT_EQ(List(), (std::vector<std::string>{"/w/a.wav", "/w/b.wav"}));
    EXPECT_TRUE(Form1->encode->enabled());
    EXPECT_FALSE(Form1->BitBtn3->enabled());
    EXPECT_TRUE(Form1->visible());
    EXPECT_FALSE(std::filesystem::exists(folder + "ran"));
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncodeStartFailureTest, StartFailures,
                         [](const auto& info) { return info.param.name; });

TEST_F(EncodeTest, AMissingEncoderFolderKeepsTheItemsAndTheCurrentFolder)
{
    StartEncodeModeWithout("gone/");
    Application->clearMessageBoxes(); // the Options dialog's report of the folder
    // Read after the start, so that only the press is judged. A press that does start an encoder
    // leaves the process in the encoder's folder; one that cannot enter the folder must leave it
    // where it was.
    const auto before = std::filesystem::current_path();
    SetList({"/w/a.wav"});
    Form1->encode->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n/w/a.wav: File not found"});
    EXPECT_EQ(List(), std::vector<std::string>{"/w/a.wav"});
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(Form1->visible());
}

TEST_F(EncodeTest, AnEncoderFolderThatCannotBeEnteredKeepsTheItems)
{
    WriteTool(start / "encoder dir/l3enc.exe", log);
    // Without the execute bit a folder cannot be entered. The tool is written first, since nothing
    // could be created in the folder afterwards without root's rights.
    std::filesystem::permissions(start / "encoder dir", std::filesystem::perms(0600));
    // The other user must still be able to reach the settings, the program's folders and the log;
    // otherwise the press would fail for a different reason than the one tested.
    for (const std::string& open : {config.path(), start.path(), logs.path()})
        std::filesystem::permissions(open, std::filesystem::perms::all);
    // Permission bits do not hold root back, so the press has to be made as an unprivileged user.
    // The verdict is a single bool, hence the joined conditions; the size is compared first
    // because the next condition reads element 0.
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        StartEncodeModeWithout("encoder dir/");
        Application->clearMessageBoxes();
        SetList({"/w/a.wav"});
        Form1->encode->Click();
        return MessageBoxes().size() == 1 && MessageBoxes()[0].text == "Not encoded:\n/w/a.wav: File access denied" &&
               List() == std::vector<std::string>{"/w/a.wav"} && Form1->visible();
    }));
    EXPECT_TRUE(ReadRuns(log).empty());
}

// Only the items that ran leave the list; the others stay in their order.
TEST_F(EncodeTest, OnlyTheItemsThatRanLeaveTheList)
{
    StartEncodeMode();
    // Takes b.mp3 and 0.mp3 to 9.mp3. The name b has one character and so room for one digit,
    // which leaves b.wav without a free name, while a.mp3 and c.mp3 stay free.
    for (const std::string& name : Taken("/b.mp3", 0, 9, "0"))
        WriteFileOver(output + name, "taken");
    SetList({"/w/a.wav", "/w/b.wav", "/w/c.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 2u);
    EXPECT_EQ(List(), std::vector<std::string>{"/w/b.wav"});
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Form1->encode->enabled());
}

TEST_F(EncodeTest, WithoutAnEncoderFolderThePressShowsTheOptionsDialog)
{
    StoreNoToolFolders();
    Start();
    Form1->TabSet1->ClickTab(2);
    // The rest means something only if no tool was found at the start, so the test stops here
    // otherwise.
    ASSERT_FALSE(Form1->ToolLocated);
    SetList({"/w/a.wav"});
    Form1->Show();
    VisibilityRecorder window(Form1->widget(), log);
    Form1->encode->Click();
    // The window is hidden and shown again even though no encoder is tried.
    EXPECT_EQ(window.changes, (Changes{{"hidden", 0}, {"shown", 0}}));
    EXPECT_TRUE(Form3->visible());
    EXPECT_TRUE(Form1->visible());
    EXPECT_EQ(List(), std::vector<std::string>{"/w/a.wav"});
    EXPECT_FALSE(Form1->ToolLocated) << "an empty folder is never a located tool";
    // Unlike after a failed start, the button stays off although the item is still in the list:
    // there is no encoder to try again with.
    EXPECT_FALSE(Form1->encode->enabled());
    EXPECT_FALSE(Form1->BitBtn3->enabled());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EncodeTest, AnOutputFolderStoredEmptyPutsTheOutputInTheRoot)
{
    StartEncodeMode();
    Store("encdir", "");
    // The name must not exist in the real root folder of the machine. If /zq9x7k.mp3 were there,
    // numbering would turn the output into /zq9x70.mp3 and the comparison would fail.
    SetList({"/w/zq9x7k.wav"});
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments.at(1), "/zq9x7k.mp3");
}

} // namespace
