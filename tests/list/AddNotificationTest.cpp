// ADD's request for a notification in multimedia play mode: it asks the player's next command,
// and only that one, for a notification. It shows where a mode switch stops a file that is
// loaded but not started: that Stop then notifies, and the sequencer ends idle.

#include "tests/multimedia/TestDevice.h"
#include "tests/support/SonvaleFixture.h"

namespace {

class AddNotificationTest : public SonvaleTest {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        Start();
        Form1->TabSet1->ClickTab(1);
        Add("a.mid");
        Add("b.mid");
        const TNotifyEvent sequencer = Form1->Player->OnNotify;
        Form1->Player->OnNotify = [sequencer](TObject* Sender) {
            Devices().log.push_back("notified");
            sequencer(Sender);
        };
    }

    // What a person does: selects the file in the file list and presses ADD.
    void Add(const std::string& name)
    {
        WriteFileOver(start / name, "");
        Form1->FileListBox1->Update();
        Form1->FileListBox1->ClickItem(Form1->FileListBox1->items().IndexOf(name));
        Form1->BitBtn1->Click();
    }

    static std::string Log()
    {
        std::string joined;
        for (const auto& entry : Devices().log)
            joined += (joined.empty() ? "" : ", ") + entry;
        return joined;
    }

    static void SwitchToMode0()
    {
        Devices().log.clear();
        Form1->TabSet1->ClickTab(0);
        Application->DeliverPostedMessages();
    }

    UseTestDevices devices_;
};

TEST_F(AddNotificationTest, AStopAfterAddNotifiesOnceAndTheSequencerIsIdle)
{
    Form1->playmid->Click(); // a.mid opened, not started: no notification is awaited
    Add("c.mid");
    SwitchToMode0();
    EXPECT_EQ(Log(), "stop a.mid, notified, close a.mid");
    EXPECT_EQ(Form1->playmid->caption(), "PLAY");
    EXPECT_EQ(Form1->Player->fileName(), "");
}

TEST_F(AddNotificationTest, TheRequestIsSpentOnTheNextCommand)
{
    Form1->playmid->Click();
    Add("c.mid");
    Form1->Timer1->Tick(); // the play takes ADD's request
    SwitchToMode0();
    EXPECT_EQ(Log(), "stop a.mid, notified, close a.mid") << "only the play cut short notifies, not the stop";
    EXPECT_EQ(Form1->playmid->caption(), "PLAY");
}

} // namespace
