// The whole sequence through the real window and the real GStreamer devices with silent sinks:
// after NEXT in any state and at any item, and with a file listed several times in a row, each
// file plays once, in order, and the sequence ends idle. The plays are watched on the devices.

#include "tests/mci/MediaFiles.h"
#include "tests/mci/PlaybackFixture.h"
#include "tests/support/Eventually.h"

#include <sstream>

namespace {

using namespace std::chrono_literals;

// What the devices were asked to play, and whether a play is going on.
struct Plays {
    std::vector<std::string> started;
    // How many watched devices have a play in progress; a device adds at most one, through its own
    // going_ flag.
    int going = 0;
};

// One instance is shared by the devices, which write to it, and by the steps and checks, which
// read it. SetUp empties it for each test.
Plays& Watched()
{
    static Plays plays;
    return plays;
}

// A GStreamer device that reports its plays.
class TWatchedDevice final : public TMediaDevice {
public:
    TWatchedDevice(std::unique_ptr<TMediaDevice> device, std::string name)
        : device_(std::move(device)), name_(std::move(name))
    {
        // The count drops before the program's handler runs, so a handler that starts another play
        // finds this one already taken off.
        device_->OnEnd = [this](bool failed) {
            Halted();
            if (OnEnd)
                OnEnd(failed);
        };
    }
    // A device closed in mid-play without a Stop still takes its play off the count.
    ~TWatchedDevice() override { Halted(); }

    TMciError Play() override
    {
        const TMciError error = device_->Play();
        if (error == TMciError::None) {
            Watched().started.push_back(name_);
            // Adds one only if this device had no play going on. Two Play calls in a row put two
            // names into started but leave going at 1, since the second exchange returns true and
            // adds 0.
            Watched().going += !std::exchange(going_, true);
        }
        return error;
    }
    void Stop() override
    {
        device_->Stop();
        Halted();
    }

private:
    // Can be called repeatedly: the first call after a play subtracts 1 and clears the flag, later
    // ones subtract 0, so a Stop followed by the destructor counts once.
    void Halted() { Watched().going -= std::exchange(going_, false); }

    std::unique_ptr<TMediaDevice> device_;
    std::string name_;
    bool going_ = false;
};

class SequenceOrderTest : public PlaybackTest {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        Watched() = {};
        SetMediaDeviceFactory([](const std::string& fileName, TMciDeviceType type) {
            // The name is kept without its directory, because the expected names in the table are
            // bare file names.
            return std::make_unique<TWatchedDevice>(OpenGstMediaDevice(fileName, type), FileNameOf(fileName));
        });
    }

    void TearDown() override
    {
        PlaybackTest::TearDown();
        SetMediaDeviceFactory({});
    }

    // click: the PLAY/NEXT button; tick: the timer; end: the play going on reaches its end.
    void Run(const std::string& steps)
    {
        std::istringstream words(steps);
        // The step "end" only waits: it fires nothing and passes at once if no play is going on. A
        // failed assertion leaves Run but not its caller, which goes on to its own checks.
        for (std::string step; words >> step;) {
            if (step == "click")
                Form1->playmid->Click();
            else if (step == "tick")
                Form1->Timer1->Tick();
            else if (step == "end")
                ASSERT_TRUE(Eventually([] { return Watched().going == 0; }, 5s, "the play to end"));
            else
                FAIL() << "no step " << step;
        }
    }

    // The timer fires whenever no play is going on, as soon as the loop has handled what waits.
    static testing::AssertionResult PlaysToTheEnd()
    {
        // The polled condition acts as well as looks: a round that finds the sequence neither idle
        // nor playing fires the timer once, to start the file that is loaded.
        return Eventually(
            [] {
                if (Idle())
                    return true;
                if (Watched().going == 0)
                    Form1->Timer1->Tick();
                return false;
            },
            20s, "the sequence to play to its end");
    }
};

struct Sequence {
    const char* name;
    std::vector<std::string> files;
    const char* steps;
    // The names expected over the whole run, from the steps and from the rest playing out after
    // them.
    std::vector<std::string> started;
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

// A file counts once its play has started. With "click tick click" the tick has started a.wav, so
// it stays among the expected names; with "click click" b.wav replaces it before any tick, so the
// names begin at b.wav.
const Sequence Sequences[] = {
    {"PlayThroughFourItems", {"a.wav", "b.wav", "c.wav", "d.wav"}, "click", {"a.wav", "b.wav", "c.wav", "d.wav"}},
    {"NextWhileTheFirstRuns",
     {"a.wav", "b.wav", "c.wav", "d.wav"},
     "click tick click",
     {"a.wav", "b.wav", "c.wav", "d.wav"}},
    {"NextWhileTheSecondRuns",
     {"a.wav", "b.wav", "c.wav", "d.wav"},
     "click tick end tick click",
     {"a.wav", "b.wav", "c.wav", "d.wav"}},
    {"NextWhileTheLastRuns", {"a.wav", "b.wav"}, "click tick end tick click", {"a.wav", "b.wav"}},
    {"NextWhileTheFirstIsLoaded", {"a.wav", "b.wav", "c.wav", "d.wav"}, "click click", {"b.wav", "c.wav", "d.wav"}},
    {"NextWhileTheSecondIsLoaded",
     {"a.wav", "b.wav", "c.wav", "d.wav"},
     "click tick end click",
     {"a.wav", "c.wav", "d.wav"}},
    {"NextTwiceWhileLoaded", {"a.wav", "b.wav", "c.wav", "d.wav"}, "click click click", {"c.wav", "d.wav"}},
    {"OneFileTwiceInARow", {"a.wav", "a.wav", "b.wav"}, "click", {"a.wav", "a.wav", "b.wav"}},
    {"OneFileThreeTimesInARow", {"a.wav", "a.wav", "a.wav", "b.wav"}, "click", {"a.wav", "a.wav", "a.wav", "b.wav"}},
    {"NextWhileRunningBeforeTheSameFile", {"a.wav", "a.wav", "b.wav"}, "click tick click", {"a.wav", "a.wav", "b.wav"}},
    {"NextWhileLoadedBeforeTheSameFile",
     {"a.wav", "b.wav", "b.wav", "c.wav"},
     "click click",
     {"b.wav", "b.wav", "c.wav"}},
    {"NextOnTheOnlyItemWhileItRuns", {"a.wav"}, "click tick click", {"a.wav"}},
    {"NextOnTheOnlyItemWhileLoaded", {"a.wav"}, "click click", {}},
};

class SequenceOrderTableTest : public SequenceOrderTest, public testing::WithParamInterface<Sequence> {};

TEST_P(SequenceOrderTableTest, PlaysEachFileOnceInOrderAndEndsIdle)
{
    const Sequence& row = GetParam();
    std::vector<std::string> paths;
    // A name that a row repeats is written again under the same name, so the list holds that file
    // as two items.
    for (const std::string& name : row.files)
        paths.push_back(start.WriteFile(name, WaveBytes(300)));
    StartWith(paths);

    Run(row.steps);
    ASSERT_TRUE(PlaysToTheEnd()) << "started so far: " << testing::PrintToString(Watched().started) << ", caption "
                                 << Form1->playmid->caption() << ", label " << Form1->playing->caption();

    EXPECT_EQ(Watched().started, row.started);
    EXPECT_FALSE(Form1->playmid->enabled());
    EXPECT_EQ(Form1->playing->caption(), "");
    EXPECT_EQ(List(), std::vector<std::string>{});
    EXPECT_EQ(MessageBoxes().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceOrderTableTest, testing::ValuesIn(Sequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceOrderTest, AModeSwitchDuringAPlayEndsIdle)
{
    // The first file is made with 5000 against the second's 300, so that its play is still going
    // on when the tab is clicked.
    StartWith({start.WriteFile("a.wav", WaveBytes(5000)), start.WriteFile("b.wav", WaveBytes(300))});
    Run("click tick");
    Form1->TabSet1->ClickTab(0);

    // Waits for both sides: the window must be idle and no device may still be playing.
    EXPECT_TRUE(Eventually([] { return Idle() && Watched().going == 0; }, 5s, "the sequence to be idle"));
    // b.wav was still in the list at the switch and must not start afterwards.
    EXPECT_EQ(Watched().started, std::vector<std::string>{"a.wav"});
    EXPECT_EQ(Form1->playing->caption(), "");
}

} // namespace
