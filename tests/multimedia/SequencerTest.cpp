// The multimedia sequencer over test devices, with ticks fired by the test: PLAY/NEXT, the
// timer, the player's notifications, failed opens, mode switches and closing.

#include "tests/multimedia/TestDevice.h"
#include "tests/support/SonvaleFixture.h"

#include <map>
#include <sstream>

namespace {

// These words appear after "notified" in the expected logs, so changing one means changing the
// rows. The return after the switch serves a value outside the four kinds.
const char* KindName(TMPNotifyValues kind)
{
    switch (kind) {
    case TMPNotifyValues::nvSuccessful: return "successful";
    case TMPNotifyValues::nvSuperseded: return "superseded";
    case TMPNotifyValues::nvAborted: return "aborted";
    case TMPNotifyValues::nvFailure: return "failure";
    }
    return "";
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    // The separator goes before a text once something has been joined: "open a.mid" and "play
    // a.mid" give "open a.mid, play a.mid", and an empty list gives an empty string.
    for (const auto& text : texts)
        joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

class SequencerTest : public SonvaleTest {
protected:
    // Starts in multimedia play mode and adds the files by ADD, in the given order.
    void StartWith(const std::vector<std::string>& files)
    {
        Start();
        Form1->TabSet1->ClickTab(1);
        for (const auto& name : files) {
            // The files are empty because the test devices go by name alone, but they must exist
            // for the file list box to show them after its Update.
            WriteFileOver(start / name, "");
            Form1->FileListBox1->Update();
            Form1->FileListBox1->ClickItem(Form1->FileListBox1->items().IndexOf(name));
            Form1->BitBtn1->Click();
            // ADD appends, so the last item is the one just added. Its full text is kept for
            // FailureTexts; a name added twice simply overwrites its entry.
            paths_[name] = Form1->ListBox1->items()[Form1->ListBox1->items().count() - 1];
        }
        // The window's own handler is kept and called from a wrapper. The wrapper logs first, so
        // "notified successful" stands before the close and open commands that the handler sends
        // in answer, and the order of the log shows cause and effect.
        const TNotifyEvent sequencer = Form1->Player->OnNotify;
        Form1->Player->OnNotify = [sequencer](TObject* Sender) {
            Devices().log.push_back(std::string("notified ") + KindName(Form1->Player->notifyValue()));
            sequencer(Sender);
        };
    }

    // A tick delivers posted messages before the timer's work, while a click does not; "endqueued
    // click" therefore has the click act on a play whose end has not yet been handled. A refusal
    // set by "refuse" lasts until "accept".
    void Run(const std::string& steps)
    {
        std::istringstream words(steps);
        for (std::string step; words >> step;) {
            if (step == "click")
                Form1->playmid->Click();
            else if (step == "tick")
                Form1->Timer1->Tick();
            else if (step == "end") {
                // Ends the play on the device opened last, so a device must be open at this step.
                // Here the posted notification is handled at once, whereas "endqueued" leaves it
                // waiting for a later "pump" or "tick".
                Devices().open.back()->End();
                Application->DeliverPostedMessages();
            } else if (step == "endqueued")
                Devices().open.back()->End();
            else if (step == "refuse" || step == "accept")
                Devices().refusePlay = step == "refuse";
            else if (step == "pump")
                Application->DeliverPostedMessages();
            else if (step == "mode0")
                Form1->TabSet1->ClickTab(0);
            else if (step == "exit")
                Form1->Exit1->Click();
            else
                FAIL() << "no step " << step;
        }
    }

    static std::vector<std::string> List()
    {
        std::vector<std::string> items;
        // An item without a slash comes out whole: rfind then returns npos, and npos + 1 wraps
        // round to 0.
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i].substr(Form1->ListBox1->items()[i].rfind('/') + 1));
        return items;
    }

    static std::vector<std::string> ErrorTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // The error box of a failed open names the file's path on a line of its own.
    std::vector<std::string> FailureTexts(const std::vector<std::string>& names) const
    {
        std::vector<std::string> texts;
        // A name that was never added makes at() throw instead of matching an empty path. The full
        // stop belongs to the box's text; the exception's own message has none.
        for (const auto& name : names)
            texts.push_back(paths_.at(name) + "\nThe file is damaged or its format is not understood.");
        return texts;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the test factory and
    // the log serve the whole life of the window.
    UseTestDevices devices_;
    std::map<std::string, std::string> paths_;
};

// One row gives the files to add, the steps to run and everything expected after the last step.
// Only the end state is compared, but the log keeps the order of all that happened on the way.
struct Transition {
    const char* name;
    std::vector<std::string> files;
    const char* steps;
    // This field also tells whether the row ends idle: "PLAY" means idle and brings further checks
    // on the player and the button.
    const char* caption;
    const char* label;
    std::vector<std::string> list;
    // The value expected in the form's LastStarted. It is "Playing: a.mid" once a tick has started
    // a.mid, and empty again when the next file has been opened but not started.
    const char* lastStarted;
    const char* log;                 // commands to the devices and notifications, from PLAY on
    std::vector<std::string> failed; // the files whose open an error box reports
};

void PrintTo(const Transition& transition, std::ostream* out) { *out << transition.name; }

// A row to a transition, read across; the formatter would give each field of a long row a line.
// clang-format off
const Transition Transitions[] = {
    {"PlayOpensTheFirstItemAndTakesItOut", {"a.mid", "b.mid"}, "click", "NEXT", "Playing: a.mid", {"b.mid"}, "",
     "open a.mid", {}},
    {"TickStartsTheLoadedFile", {"a.mid", "b.mid"}, "click tick tick", "NEXT", "Playing: a.mid", {"b.mid"},
     "Playing: a.mid", "open a.mid, play a.mid", {}},
    {"EndOpensTheNextAndTheTickStartsIt", {"a.mid", "b.mid"}, "click tick end tick", "NEXT", "Playing: b.mid",
     {}, "Playing: b.mid", "open a.mid, play a.mid, notified successful, close a.mid, open b.mid, play b.mid", {}},
    {"EndOfTheLastFileIsIdleAndReleasesItsDevice", {"a.mid"}, "click tick end tick", "PLAY", "", {}, "Playing: a.mid",
     "open a.mid, play a.mid, notified successful, close a.mid", {}},
    {"NextWhileLoadedOpensItemZeroAndTakesItOut", {"a.mid", "b.mid", "c.mid"}, "click click", "NEXT",
     "Playing: b.mid", {"c.mid"}, "", "open a.mid, close a.mid, open b.mid", {}},
    {"NextWhileLoadedPlaysThatFileOnceThenTheNext", {"a.mid", "b.mid", "c.mid"}, "click click tick end tick",
     "NEXT", "Playing: c.mid", {}, "Playing: c.mid",
     "open a.mid, close a.mid, open b.mid, play b.mid, notified successful, close b.mid, open c.mid, play c.mid",
     {}},
    {"NextWhileRunningCutsThePlayShortAndTheNextTickStartsTheNext", {"a.mid", "b.mid", "c.mid"},
     "click tick click tick", "NEXT", "Playing: b.mid", {"c.mid"}, "Playing: b.mid",
     "open a.mid, play a.mid, close a.mid, open b.mid, notified aborted, close b.mid, open b.mid, play b.mid",
     {}},
    {"NextAfterAnEndNotYetHandledOpensTheNextOnce", {"a.mid", "b.mid", "c.mid"}, "click tick endqueued click tick",
     "NEXT", "Playing: b.mid", {"c.mid"}, "Playing: b.mid",
     "open a.mid, play a.mid, close a.mid, open b.mid, notified successful, close b.mid, open b.mid, play b.mid",
     {}},
    {"SameNameTwiceInARowPlaysTwice", {"a.mid", "a.mid", "b.mid"}, "click tick end tick", "NEXT", "Playing: a.mid",
     {"b.mid"}, "Playing: a.mid",
     "open a.mid, play a.mid, notified successful, close a.mid, open a.mid, play a.mid", {}},
    {"NextAfterARefusedPlayTakesTheNextOut", {"a.mid", "b.mid", "c.mid"}, "refuse click tick accept click tick",
     "NEXT", "Playing: b.mid", {"c.mid"}, "Playing: b.mid", "open a.mid, play a.mid, close a.mid, open b.mid, play b.mid",
     {}},
    {"NextOnTheLastFileWhileRunningCutsItShortAndIsIdle", {"a.mid"}, "click tick click pump", "PLAY", "", {}, "",
     "open a.mid, play a.mid, close a.mid, notified aborted", {}},
    {"NextOnTheLastFileWhileLoadedIsIdle", {"a.mid"}, "click click pump", "PLAY", "", {}, "",
     "open a.mid, close a.mid", {}},
    {"ModeSwitchDuringAPlayIsIdleAfterItsNotification", {"a.mid", "b.mid"}, "click tick mode0 pump", "PLAY", "",
     {}, "Playing: a.mid", "open a.mid, play a.mid, stop a.mid, notified aborted, close a.mid", {}},
    {"ModeSwitchAfterAnEndIsIdleByTheStopsOwnNotification", {"a.mid", "b.mid", "c.mid"}, "click tick end mode0 pump",
     "PLAY", "", {}, "",
     "open a.mid, play a.mid, notified successful, close a.mid, open b.mid, stop b.mid, notified successful, close b.mid",
     {}},
    {"ModeSwitchWhileLoadedKeepsNext", {"a.mid", "b.mid"}, "click mode0 pump", "NEXT", "Winplay location:", {},
     "", "open a.mid, stop a.mid", {}},
    {"FailedOpenOnPlayGoesOnWithTheNext", {"bad.mid", "b.mid"}, "click", "NEXT", "Playing: b.mid", {}, "",
     "fail bad.mid, open b.mid", {"bad.mid"}},
    {"FailedOpenOfTheOnlyItemIsIdle", {"bad.mid"}, "click tick", "PLAY", "", {}, "", "fail bad.mid", {"bad.mid"}},
    {"FailedOpenOnNextGoesOnWithTheNext", {"a.mid", "bad.mid", "c.mid"}, "click tick click tick", "NEXT",
     "Playing: c.mid", {}, "Playing: c.mid",
     "open a.mid, play a.mid, close a.mid, fail bad.mid, open c.mid, notified aborted, close c.mid, open c.mid, "
     "play c.mid",
     {"bad.mid"}},
    {"FailedOpenOnNextWithNothingLeftIsIdle", {"a.mid", "bad.mid"}, "click tick click pump tick", "PLAY", "", {},
     "", "open a.mid, play a.mid, close a.mid, fail bad.mid, notified aborted", {"bad.mid"}},
    {"FailedOpenAtAnEndGoesOnWithTheNext", {"a.mid", "bad.mid", "c.mid"}, "click tick end tick", "NEXT",
     "Playing: c.mid", {}, "Playing: c.mid",
     "open a.mid, play a.mid, notified successful, close a.mid, fail bad.mid, open c.mid, play c.mid", {"bad.mid"}},
    {"APlayThatBreaksDownGoesOnWithTheNext", {"broken.mid", "b.mid"}, "click tick pump tick", "NEXT",
     "Playing: b.mid", {}, "Playing: b.mid",
     "open broken.mid, play broken.mid, notified failure, close broken.mid, open b.mid, play b.mid", {}},
    {"APlayThatBreaksDownOnTheLastFileIsIdle", {"broken.mid"}, "click tick pump", "PLAY", "", {}, "Playing: broken.mid",
     "open broken.mid, play broken.mid, notified failure, close broken.mid", {}},
    {"ClosingTheWindowDuringAPlayStopsIt", {"a.mid", "b.mid"}, "click tick exit", "NEXT", "Playing: a.mid",
     {"b.mid"}, "Playing: a.mid", "open a.mid, play a.mid, stop a.mid", {}},
};
// clang-format on

class SequencerTransitionTest : public SequencerTest, public testing::WithParamInterface<Transition> {};

// In the row for NEXT while a.mid runs, the first click opens a.mid and the tick plays it. The
// second click closes it, which posts an abort, and opens b.mid. The next tick first delivers that
// abort, whose handler closes b.mid and opens it again, and then plays it. So b.mid is opened
// twice but played once, and c.mid stays in the list.
TEST_P(SequencerTransitionTest, EndsInTheStateAndSendsTheCommands)
{
    const Transition& row = GetParam();
    StartWith(row.files);
    // Starting the program and adding the files are not part of a row, so its log begins with the
    // first step.
    Devices().log.clear();

    Run(row.steps);

    EXPECT_EQ(Form1->playmid->caption(), row.caption);
    EXPECT_EQ(Form1->playing->caption(), row.label);
    EXPECT_EQ(List(), row.list);
    EXPECT_EQ(Form1->LastStarted, row.lastStarted);
    EXPECT_EQ(Joined(Devices().log), row.log);
    // The boxes must match in number and order as well as text, so a row without failed files also
    // demands that no box appeared.
    EXPECT_EQ(ErrorTexts(), FailureTexts(row.failed));
    const bool idle = std::string(row.caption) == "PLAY";
    // Checked in both directions: an idle sequence has cleared the player's file name, and one
    // that is not idle must still have a file set.
    EXPECT_EQ(Form1->Player->fileName().empty(), idle);
    if (idle) {
        EXPECT_FALSE(Form1->playmid->enabled());
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Transitions, SequencerTransitionTest, testing::ValuesIn(Transitions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequencerTest, ClosingTheWindowClosesTheOpenDeviceWhenThePlayerIsDestroyed)
{
    StartWith({"a.mid"});
    Run("click tick exit");
    EXPECT_TRUE(Application->terminated());
    // The exit has logged only a stop and left the device open. Clearing here shows that the close
    // comes from Stop(), when the player goes.
    Devices().log.clear();
    Stop();
    // The log can still be read at this point because it lives in a static object and not in the
    // program that was stopped.
    EXPECT_EQ(Joined(Devices().log), "close a.mid");
}

TEST_F(SequencerTest, ModeSwitchDuringAPlayClearsTheCaptionTheSwitchSet)
{
    StartWith({"a.mid"});
    // The switch stops the play, but its abort is only posted. Until the pump delivers it, the
    // label shows the text the switch has set; the handler then clears it.
    Run("click tick mode0");
    EXPECT_EQ(Form1->playing->caption(), "Winplay location:");
    Run("pump");
    EXPECT_EQ(Form1->playing->caption(), "");
    EXPECT_EQ(Form1->playmid->caption(), "PLAY");
}

TEST_F(SequencerTest, ANotificationPostedDuringAHandlerIsHandledBeforeTheNextTick)
{
    StartWith({"a.mid", "b.mid"});
    Run("click tick");
    // Posted but not delivered, unlike the "end" step, so the tick below finds it waiting.
    Devices().open.back()->End();
    Devices().log.clear();
    Run("tick");
    // One tick does both: the waiting notification closes a.mid and opens b.mid, and the timer's
    // own work then starts b.mid.
    EXPECT_EQ(Joined(Devices().log), "notified successful, close a.mid, open b.mid, play b.mid");
}

TEST_F(SequencerTest, AnItemWithoutASeparatorIsNamedByItsWholeText)
{
    StartWith({});
    // The item goes straight into the list box, since ADD would give it a path with a directory;
    // the button is enabled by hand for the same reason.
    Form1->ListBox1->items().Add("song.mid");
    Form1->playmid->setEnabled(true);
    Run("click");
    EXPECT_EQ(Form1->playing->caption(), "Playing: song.mid");
}

} // namespace
