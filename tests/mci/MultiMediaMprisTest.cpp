// Multi-Media PLAY on a private session bus, through the real window and GStreamer devices with
// silent sinks, driven as the desktop's media keys and sound menu drive it: the name is there
// from PLAY until the sequence is idle, with the playing file's metadata and position; Next,
// PlayPause and Stop do what the window offers.

#include "tests/mci/MediaFiles.h"
#include "tests/mci/PlaybackFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTest>
#include <QUrl>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

const QString Name = QStringLiteral("org.mpris.MediaPlayer2.sonvale");
const QString Root = QStringLiteral("org.mpris.MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Puts a private bus under the program and reads it as a bus client would. The helpers ask anew at
// each call, so they can be polled while the play goes on.
class MultiMediaMprisTest : public PlaybackTest {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        ASSERT_TRUE(bus.connection().isConnected());
        // Set before StartWith starts the program, so that it finds the private bus as its session
        // bus. A failed assertion above skips the test body.
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
    }

    void Call(const QString& method) { bus.Call(Name, Player, method); }
    QVariant Get(const QString& property) { return bus.Get(Name, Player, property); }
    // A map nested in a variant arrives as a QDBusArgument, which has to be unpacked by
    // qdbus_cast.
    QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Get(QStringLiteral("Metadata"))); }
    QString Title() { return Metadata().value(QStringLiteral("xesam:title")).toString(); }
    qlonglong Position() { return Get(QStringLiteral("Position")).toLongLong(); }
    QString Status() { return Get(QStringLiteral("PlaybackStatus")).toString(); }
    // Asked of the bus itself, so it has an answer while the name has no owner.
    bool Registered() { return bus.connection().interface()->isServiceRegistered(Name).value(); }

    PrivateBus bus;
};

TEST_F(MultiMediaMprisTest, OnTheBusFromPlayUntilIdleWithTheFileItPlays)
{
    // Five seconds is long enough that neither file should end by itself before Next cuts it
    // short.
    const std::string a = start.WriteFile("a.wav", WaveBytes(5000));
    const std::string b = start.WriteFile("b.wav", WaveBytes(5000));
    PropertiesLog log(bus.address());
    StartWith({a, b});
    EXPECT_FALSE(Registered()) << "on the bus before PLAY";

    Form1->playmid->Click();
    ASSERT_TRUE(bus.NameTaken(Name));
    EXPECT_EQ(bus.Get(Name, Root, QStringLiteral("Identity")).toString(), QStringLiteral("Olven Sonvale"));
    EXPECT_EQ(bus.Get(Name, Root, QStringLiteral("DesktopEntry")).toString(), QStringLiteral("org.example.sonvale"));
    QVariantMap metadata = Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("a.wav"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(),
              QUrl::fromLocalFile(QString::fromStdString(a)).toString());
    // In microseconds: 5000 ms is 5000000, give or take 50 ms.
    EXPECT_NEAR(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 5000000, 50000);
    const QDBusObjectPath first = qdbus_cast<QDBusObjectPath>(metadata.value(QStringLiteral("mpris:trackid")));
    EXPECT_FALSE(first.path().isEmpty());

    Form1->Timer1->Tick();
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    ASSERT_TRUE(Eventually([&] { return Position() >= 500000; }, 10s, "the position past half a second")) << Position();

    // Drops the changes from PLAY and the first tick, so the metadata seen below comes from Next.
    log.Clear();
    Call(QStringLiteral("Next"));
    EXPECT_TRUE(Playing("b.wav"));
    EXPECT_EQ(List(), std::vector<std::string>{});
    EXPECT_TRUE(log.Saw(QStringLiteral("Metadata"), QStringLiteral("b.wav")));
    EXPECT_EQ(Title(), QStringLiteral("b.wav"));
    // The track id has to change with the file, as clients tell tracks apart by it.
    EXPECT_NE(qdbus_cast<QDBusObjectPath>(Metadata().value(QStringLiteral("mpris:trackid"))), first);

    // The list is empty now, so this Next ends the sequence and gives the name up.
    Call(QStringLiteral("Next"));
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(bus.NameGone(Name));
    EXPECT_EQ(MessageBoxes().size(), 0u);
}

TEST_F(MultiMediaMprisTest, PlayPauseHoldsThePlayAndTheSequenceGoesOnAfterIt)
{
    // Long enough to be paused past 0.3 s, and short enough to end on its own well within the 10 s
    // wait after the resume.
    const std::string a = start.WriteFile("a.wav", WaveBytes(1500));
    const std::string b = start.WriteFile("b.wav", WaveBytes(5000));
    StartWith({a, b});
    Form1->playmid->Click();
    Form1->Timer1->Tick();
    ASSERT_TRUE(bus.NameTaken(Name));
    ASSERT_TRUE(Eventually([&] { return Position() >= 300000; }, 10s, "a.wav to play")) << Position();

    Call(QStringLiteral("PlayPause"));
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    const qlonglong paused = Position();
    // A play that went on would gain about 800000 microseconds here, far past the 100000 allowed.
    QTest::qWait(800);
    EXPECT_LE(Position(), paused + 100000) << "played on while paused";
    EXPECT_TRUE(Playing("a.wav")) << "a pause is not the end of the play";
    Form1->Timer1->Tick();
    EXPECT_LE(Position(), paused + 100000) << "the tick started the paused file again";

    Call(QStringLiteral("PlayPause"));
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    EXPECT_TRUE(Eventually([&] { return Title() == QStringLiteral("b.wav"); }, 10s, "a.wav to end and b.wav to open"));
    // Success means a.wav reached its end after the resume; a play cut short by NEXT reports
    // nvAborted.
    EXPECT_EQ(Form1->Player->notifyValue(), TMPNotifyValues::nvSuccessful);
    EXPECT_EQ(List(), std::vector<std::string>{});
}

// The tick that starts an opened file comes up to two seconds after its opening.
TEST_F(MultiMediaMprisTest, AFilePausedBeforeItsTickWaitsForItsResume)
{
    StartWith({start.WriteFile("a.wav", WaveBytes(500)), start.WriteFile("b.wav", WaveBytes(5000))});
    Form1->playmid->Click();
    ASSERT_TRUE(bus.NameTaken(Name));
    // No tick has come yet, so the file is open but has not started; the tick that follows must
    // leave it so.
    Call(QStringLiteral("PlayPause"));
    Form1->Timer1->Tick();
    QTest::qWait(300);
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    EXPECT_EQ(Position(), 0);

    Call(QStringLiteral("PlayPause"));
    // Checked before the next tick: the resume itself has to lift the pause.
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    Form1->Timer1->Tick();
    EXPECT_TRUE(Eventually([&] { return Title() == QStringLiteral("b.wav"); }, 10s, "a.wav to end and b.wav to open"));
}

TEST_F(MultiMediaMprisTest, StopEndsTheSequenceAndKeepsTheList)
{
    const std::string a = start.WriteFile("a.wav", WaveBytes(5000));
    const std::string b = start.WriteFile("b.wav", WaveBytes(5000));
    const std::string c = start.WriteFile("c.wav", WaveBytes(5000));
    StartWith({a, b, c});
    Form1->playmid->Click();
    Form1->Timer1->Tick();
    ASSERT_TRUE(bus.NameTaken(Name));

    // Stop ends the sequence with b.wav and c.wav still listed, where Next would have opened
    // b.wav.
    Call(QStringLiteral("Stop"));
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(bus.NameGone(Name));
    EXPECT_FALSE(Form1->Player->deviceOpen());
    // The notification of the play cut short opens nothing.
    QTest::qWait(300);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(List(), (std::vector<std::string>{b, c}));
    // The list still has files, so PLAY stays available.
    EXPECT_TRUE(Form1->playmid->enabled());

    // A new PLAY goes on with the first file left; a.wav left the list when it was opened.
    Form1->playmid->Click();
    EXPECT_TRUE(Playing("b.wav"));
    EXPECT_TRUE(bus.NameTaken(Name));
    EXPECT_EQ(MessageBoxes().size(), 0u);
}

} // namespace
