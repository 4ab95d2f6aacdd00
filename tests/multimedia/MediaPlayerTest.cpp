// The media player's commands over test devices: which notifications each posts, of what kind,
// the one-shot request, and its failures.

#include "platform/mci/MediaPlayer.h"
#include "tests/multimedia/TestDevice.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class MediaPlayerTest : public testing::Test {
protected:
    MediaPlayerTest()
    {
        // The kind is read inside the handler because one delivery can bring several
        // notifications, and each must be recorded with its own kind.
        player->OnNotify = [this](TObject* Sender) {
            EXPECT_EQ(Sender, player);
            notified.push_back(player->notifyValue());
        };
    }

    // The directory need not exist: the test devices never touch the disk and log only what
    // follows the last slash.
    void OpenFile(const std::string& name)
    {
        player->setFileName("/music/" + name);
        player->Open();
    }

    // Notifications are posted, so nothing arrives until this pumps the queue. It also empties the
    // record, so each call returns only what came since the one before.
    std::vector<TMPNotifyValues> Delivered()
    {
        Application->DeliverPostedMessages();
        return std::exchange(notified, {});
    }

    // Declaration order matters: the test factory is in place first, then the application, and
    // only then is the player created with Application.
    UseTestDevices devices;
    TestApplication application;
    TMediaPlayer* player = new TMediaPlayer(Application);
    std::vector<TMPNotifyValues> notified;
};

using Kinds = std::vector<TMPNotifyValues>;
constexpr auto Successful = TMPNotifyValues::nvSuccessful;
constexpr auto Aborted = TMPNotifyValues::nvAborted;
constexpr auto Superseded = TMPNotifyValues::nvSuperseded;

TEST_F(MediaPlayerTest, APlayNotifiesAtItsEndUnlessTheRequestSaidNo)
{
    OpenFile("a.wav");
    player->Play();
    EXPECT_EQ(Delivered(), Kinds{});
    Devices().open.back()->End();
    EXPECT_EQ(Delivered(), Kinds{Successful});

    // The request is made before the command it applies to; without one, as in the play above, a
    // play notifies at its end.
    player->setNotify(false);
    player->Play();
    Devices().open.back()->End();
    EXPECT_EQ(Delivered(), Kinds{});
}

TEST_F(MediaPlayerTest, StopAndCloseCutAPlayShortAndNotifyOnlyOnRequest)
{
    OpenFile("a.wav");
    player->Play();
    player->Stop();
    EXPECT_EQ(Delivered(), Kinds{Aborted});
    player->Play();
    // With a request the Stop notifies for itself too: first Aborted for the play it cut short,
    // then Successful for the command. The request is then spent, so the Close below yields only
    // Aborted.
    player->setNotify(true);
    player->Stop();
    EXPECT_EQ(Delivered(), (Kinds{Aborted, Successful}));
    player->Play();
    player->Close();
    EXPECT_EQ(Delivered(), Kinds{Aborted});
    EXPECT_FALSE(player->deviceOpen());
}

TEST_F(MediaPlayerTest, APlayOverAPlaySupersedesIt)
{
    OpenFile("a.wav");
    player->Play();
    // The first play is reported as superseded when the second starts, so the single End accounts
    // only for the second.
    player->Play();
    Devices().open.back()->End();
    EXPECT_EQ(Delivered(), (Kinds{Superseded, Successful}));
}

TEST_F(MediaPlayerTest, OpenClosesTheOpenDeviceFirstAndThatCloseTakesTheRequest)
{
    OpenFile("a.wav");
    player->Play();
    player->setNotify(true);
    OpenFile("b.wav");
    EXPECT_EQ(Devices().log, (std::vector<std::string>{"open a.wav", "play a.wav", "close a.wav", "open b.wav"}));
    EXPECT_EQ(Delivered(), (Kinds{Aborted, Successful}));
    // Nothing is playing on b.wav, so the one notification here can only be the Stop's own.
    player->setNotify(true);
    player->Stop();
    EXPECT_EQ(Delivered(), Kinds{Successful}) << "the request was consumed by the close, not the open";
}

TEST_F(MediaPlayerTest, ANotificationOfADeviceClosedSinceStillReachesThePlayer)
{
    OpenFile("a.wav");
    player->Play();
    Devices().open.back()->End();
    // The end is already posted but not delivered. The Close neither drops it nor adds an Aborted,
    // as no play is left to cut short.
    player->Close();
    EXPECT_EQ(Delivered(), Kinds{Successful});
}

TEST_F(MediaPlayerTest, NoNotificationReachesADestroyedPlayer)
{
    OpenFile("a.wav");
    player->Play();
    Devices().open.back()->End();
    // The pending notification must go with the player. The member pointer dangles from here on,
    // which is harmless to Delivered because it uses only the queue and the record.
    delete player;
    EXPECT_EQ(Delivered(), Kinds{});
    EXPECT_EQ(Devices().log.back(), "close a.wav");
}

TEST_F(MediaPlayerTest, APlayTheDeviceRefusesIsStoredAndNotifiesNothing)
{
    OpenFile("a.wav");
    Devices().refusePlay = true;
    player->Play();
    // A refused play is reported through error() and not by an exception, unlike a failed open.
    EXPECT_EQ(player->error(), TMciError::CannotPlay);
    EXPECT_EQ(Delivered(), Kinds{});
}

struct OpenFailure {
    const char* name;
    std::string fileName;
    // Empty for the rows that keep the test devices' own factory.
    TMediaDeviceFactory factory;
    std::string text;
};

void PrintTo(const OpenFailure& failure, std::ostream* out) { *out << failure.name; }

class OpenFailureTest : public MediaPlayerTest, public testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailureTest, RaisesItsTextAndLeavesNoDeviceOpen)
{
    // A device is open beforehand, so the check below also shows that a failed open does not leave
    // the earlier device in place.
    OpenFile("a.wav");
    if (GetParam().factory)
        SetMediaDeviceFactory(GetParam().factory);
    try {
        OpenFile(GetParam().fileName);
        FAIL() << "opened";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(error.Message(), GetParam().text);
    }
    EXPECT_FALSE(player->deviceOpen());
    const std::function<void()> commands[] = {[this] { player->Play(); }, [this] { player->Stop(); }};
    for (const auto& command : commands) {
        // Stays empty if the command does not throw, so a missing exception fails the comparison
        // too.
        std::string text;
        try {
            command();
        } catch (const EMCIDeviceError& error) {
            text = error.Message();
        }
        EXPECT_EQ(text, "No MCI device open");
    }
    // Close, unlike Play and Stop, accepts that no device is open.
    EXPECT_NO_THROW(player->Close());
}

// The test factory would open "a.txt" and "a", as neither name contains "bad", so these two
// failures must arise before the factory is asked. "bad.wav" is failed by the factory itself, and
// error 99 has no text of its own.
const OpenFailure OpenFailures[] = {
    {"NoDeviceForTheExtension", "a.txt", {}, "No device plays this kind of file"},
    {"NoExtension", "a", {}, "No device plays this kind of file"},
    {"DeviceFails", "bad.wav", {}, "The file is damaged or its format is not understood"},
    {"ErrorWithoutText", "a.mid",
     [](const std::string&, TMciDeviceType) -> std::unique_ptr<TMediaDevice> { throw EMciOpenError(TMciError(99)); },
     "Unknown error code"},
};

INSTANTIATE_TEST_SUITE_P(Failures, OpenFailureTest, testing::ValuesIn(OpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
