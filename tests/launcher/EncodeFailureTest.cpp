// A failed encode is not a success: an item whose encoder ended non-zero or by a signal stays in
// the list, one message after the batch names every item not encoded with its reason, and Cancel
// stops the batch.

#include "tests/launcher/LauncherFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

class EncodeFailureTest : public LauncherTest {
protected:
    // The stand-in encoder logs its run, then runs the shell text; the program is started in
    // encode mode.
    void StartEncodeMode(const std::string& then)
    {
        WriteTool(start / "encoder/l3enc.exe", log, then);
        std::filesystem::create_directories(output);
        Store("locenc", start / "encoder/");
        Store("encdir", output);
        Start();
        Form1->TabSet1->ClickTab(2);
    }

    // Shell text that ends the runs numbered in the cases (from 1) each with its action; the
    // stand-in counts its runs in a file.
    std::string OnRuns(const std::string& cases) const
    {
        const std::string counter = logs / "count";
        return "runs=$(($(cat '" + counter + "' 2>/dev/null || echo 0) + 1)); echo $runs > '" + counter +
               "'; case $runs in " + cases + " esac";
    }

    const std::string output = start / "out/";
};

struct ExitCase {
    const char* name;
    const char* then;
    const char* reason;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class EncoderExitTest : public EncodeFailureTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(EncoderExitTest, TheItemStaysAndTheMessageSaysWhy)
{
    StartEncodeMode(GetParam().then);
    SetList({"/w/a.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 1u);
    EXPECT_EQ(List(), std::vector<std::string>{"/w/a.wav"});
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n/w/a.wav: " + std::string(GetParam().reason)});
    EXPECT_TRUE(Form1->encode->enabled()) << "the item can be encoded again";
    EXPECT_TRUE(Form1->visible());
}

// The encoder's exit codes, one per reason.
INSTANTIATE_TEST_SUITE_P(
    Codes, EncoderExitTest,
    testing::Values(ExitCase{"Cancelled", "exit 1", "cancelled"},
                    ExitCase{"WrongCommandLine", "exit 2", "the encoder was given a wrong command line"},
                    ExitCase{"InputNotFound", "exit 3", "the input file was not found"},
                    ExitCase{"InputUnreadable", "exit 4", "the input file cannot be read"},
                    ExitCase{"NotASoundFile", "exit 5", "it is not a sound file the encoder can read"},
                    ExitCase{"MoreThanTwoChannels", "exit 6", "it has more than two channels"},
                    ExitCase{"SettingsCannotEncode", "exit 7",
                             "the settings cannot encode it (its sample rate or the bit rate)"},
                    ExitCase{"OutputNotWritable", "exit 8", "the output cannot be written"},
                    ExitCase{"NoSpace", "exit 9", "no space is left for the output"},
                    ExitCase{"EncoderFailed", "exit 10", "the encoder failed"},
                    ExitCase{"OutputNotARegularFile", "exit 11", "the output exists and is not a regular file"},
                    ExitCase{"OutputIsTheInput", "exit 12", "the output is the input"},
                    ExitCase{"InputNotARegularFile", "exit 13", "the input is not a regular file"},
                    ExitCase{"InternalFault", "exit 14", "the encoder met an internal fault"},
                    ExitCase{"UnknownFlag", "exit 15", "the encoder was given a flag it does not know"},
                    ExitCase{"OtherKindOfSoundFile", "exit 16", "it is a sound file of a kind the encoder does not read"},
                    ExitCase{"AnotherStatus", "exit 42", "the encoder ended with status 42"},
                    ExitCase{"Killed", "kill -KILL $$", "the encoder was ended by signal 9 (SIGKILL)"},
                    ExitCase{"Terminated", "kill -TERM $$", "the encoder was ended by signal 15 (SIGTERM)"}),
    [](const auto& info) { return info.param.name; });

// Items that failed for different reasons, and those encoded between them, in one batch: one
// message names exactly the items kept, in list order.
TEST_F(EncodeFailureTest, OneMessageNamesEveryItemNotEncodedWhateverTheReason)
{
    // c has no free name, so d is the third run.
    StartEncodeMode(OnRuns("2) exit 6;; 3) kill -KILL $$;;"));
    WriteFileOver(output + "c.mp3", "taken");
    for (int n = 0; n <= 9; ++n)
        WriteFileOver(output + std::to_string(n) + ".mp3", "taken");
    SetList({"/w/a.wav", "/w/b.wav", "/w/c.wav", "/w/d.wav", "/w/e.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 4u) << "every item with a free name ran";
    EXPECT_EQ(List(), (std::vector<std::string>{"/w/b.wav", "/w/c.wav", "/w/d.wav"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n"
                                                   "/w/b.wav: it has more than two channels\n"
                                                   "/w/c.wav: every numbered output name is taken\n"
                                                   "/w/d.wav: the encoder was ended by signal 9 (SIGKILL)"});
}

// Cancel in the encoder's window stops the whole batch: no further run, and the cancelled item
// and every one after it stay.
TEST_F(EncodeFailureTest, CancelInTheSecondOfFourItemsStopsTheBatch)
{
    StartEncodeMode(OnRuns("2) exit 1;;"));
    SetList({"/w/a.wav", "/w/b.wav", "/w/c.wav", "/w/d.wav"});
    Form1->encode->Click();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].arguments.at(0), "/w/b.wav");
    EXPECT_EQ(List(), (std::vector<std::string>{"/w/b.wav", "/w/c.wav", "/w/d.wav"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n"
                                                   "/w/b.wav: cancelled\n"
                                                   "/w/c.wav: not started, the batch was cancelled\n"
                                                   "/w/d.wav: not started, the batch was cancelled"});
    EXPECT_TRUE(Form1->encode->enabled());
    EXPECT_TRUE(Form1->visible());
}

// 2,000 items, the first cancelled: what the message must say of each.
class LongBatchTest : public EncodeFailureTest {
protected:
    void SetUp() override
    {
        EncodeFailureTest::SetUp();
        StartEncodeMode("exit 1");
        std::vector<std::string> items;
        for (int i = 0; i < 2000; ++i)
            items.push_back("/w/" + std::to_string(i) + ".wav");
        SetList(items);
        expectedLines.push_back(items[0] + ": cancelled");
        for (size_t i = 1; i < items.size(); ++i)
            expectedLines.push_back(items[i] + ": not started, the batch was cancelled");
    }

    std::vector<std::string> expectedLines;
};

TEST_F(LongBatchTest, TheMessageCountsTheItemsAndListsEachInItsDetail)
{
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 1u);
    EXPECT_EQ(List().size(), 2000u);
    ASSERT_EQ(Messages(), std::vector<std::string>{"Not encoded: 2,000 of 2,000 items."});
    EXPECT_EQ(MessageBoxes()[0].details, expectedLines);
}

// The box as shown: within the screen, whose free area is far below the 2,000 lines' height, its
// OK in reach and taking the click, and every line in the part that scrolls.
TEST_F(LongBatchTest, TheBoxShownFitsTheScreenAndItsOkCloses)
{
    Application->recordMessageBoxes(false);
    QRect area, boxFrame, okArea;
    QString summary, detail;
    bool closed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        area = box->screen()->availableGeometry();
        boxFrame = box->frameGeometry();
        if (auto* label = box->findChild<QLabel*>())
            summary = label->text();
        if (auto* part = box->findChild<QPlainTextEdit*>())
            detail = part->toPlainText();
        QPushButton* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        okArea = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        QTest::mouseClick(ok, Qt::LeftButton);
        closed = !box->isVisible();
        if (!closed)
            box->reject();
    });
    watch.start(10);
    Form1->encode->Click();

    EXPECT_EQ(summary, "Not encoded: 2,000 of 2,000 items.");
    EXPECT_TRUE(area.contains(boxFrame)) << "the box's frame lies within the screen's free area";
    EXPECT_TRUE(area.contains(okArea)) << "OK lies within the screen";
    EXPECT_TRUE(closed) << "a click on OK closes the box";
    std::string lines;
    for (const std::string& line : expectedLines)
        lines += (lines.empty() ? "" : "\n") + line;
    EXPECT_EQ(detail.toStdString(), lines) << "every item has its line";
}

TEST_F(EncodeFailureTest, ABatchThatAllWentWellShowsNoMessage)
{
    StartEncodeMode("exit 0");
    SetList({"/w/a.wav", "/w/b.wav"});
    Form1->encode->Click();
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Form1->encode->enabled());
}

} // namespace
