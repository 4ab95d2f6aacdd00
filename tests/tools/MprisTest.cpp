// winplay3.exe on a private session bus of the test's own, driven as the desktop's media keys and
// sound menu drive it: every MPRIS method's effect, every property, PropertiesChanged on pause,
// seek and next, two players at once, and playing on without a bus.

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

const QString Name = QStringLiteral("org.mpris.MediaPlayer2.winplay3");
const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString Root = QStringLiteral("org.mpris.MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A session bus daemon of the test's own, ended with it.
class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        daemon_.waitForStarted(10000);
        EXPECT_TRUE(Eventually([&] { return daemon_.canReadLine(); }, std::chrono::seconds(10), "the bus daemon's address"));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, address_));
    }
    // What was sent without waiting for an answer may still be queued on the connection when it is
    // closed: a call the bus answers first sees it all delivered.
    ~PrivateBus()
    {
        connection_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        connection_.reset();
        QDBusConnection::disconnectFromBus(address_);
        daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    const QString& address() const { return address_; }
    std::string environment() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_.toStdString(); }
    QDBusConnection& connection() { return *connection_; }

private:
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> connection_;
};

// Every PropertiesChanged signal on the bus, as dbus-monitor prints it.
class ChangeLog {
public:
    explicit ChangeLog(const QString& address)
    {
        monitor_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--address"), address,
                        QStringLiteral("type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'")});
        monitor_.waitForStarted(10000);
        QTest::qWait(300); // its match rule in place before the player starts
    }
    ~ChangeLog()
    {
        monitor_.kill();
        monitor_.waitForFinished(10000);
    }
    // A signal since the last Clear naming the property and, when given, holding the text.
    bool Saw(const QString& property, const QString& value = {})
    {
        return Eventually(
            [&] {
                text_ += QString::fromUtf8(monitor_.readAllStandardOutput());
                for (const QString& signal : text_.split(QStringLiteral("signal ")))
                    if (signal.contains(Player) && signal.contains(QLatin1Char('"') + property + QLatin1Char('"')) &&
                        signal.contains(value))
                        return true;
                return false;
            },
            std::chrono::seconds(10), "a signal naming " + property.toStdString());
    }
    void Clear()
    {
        QTest::qWait(200);
        monitor_.readAllStandardOutput();
        text_.clear();
    }

private:
    QProcess monitor_;
    QString text_;
};

class MprisTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.connection().isConnected());
        for (const std::string name : {"a.wav", "b.wav"})
            WriteTone(folder / name, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 30});
        list = folder.WriteFile("list.m3u", folder / "a.wav" + "\r\n" + folder / "b.wav" + "\r\n");
    }

    std::unique_ptr<ToolRun> StartPlayer()
    {
        return std::make_unique<ToolRun>("winplay3.exe", std::vector<std::string>{list},
                                         std::vector<std::string>{"SONVALE_AUDIO_SINK=fakesink sync=true", bus.environment()});
    }

    bool NameTaken(const QString& name)
    {
        return Eventually([&] { return bus.connection().interface()->isServiceRegistered(name).value(); },
                          std::chrono::seconds(10), "the bus name " + name.toStdString() + " taken");
    }

    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& arguments = {},
                      const QString& name = Name)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(name, Path, interface, method);
        call.setArguments(arguments);
        return bus.connection().call(call, QDBus::Block, 10000);
    }

    QVariant Get(const QString& interface, const QString& property)
    {
        const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {interface, property});
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments()[0].value<QDBusVariant>().variant();
    }

    QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Get(Player, QStringLiteral("Metadata"))); }
    QString Status() { return Get(Player, QStringLiteral("PlaybackStatus")).toString(); }
    qlonglong Position() { return Get(Player, QStringLiteral("Position")).toLongLong(); }
    bool StatusBecomes(const QString& status)
    {
        return Eventually([&] { return Status() == status; }, std::chrono::seconds(10),
                          "PlaybackStatus " + status.toStdString());
    }
    bool PositionNear(qlonglong microseconds)
    {
        return Eventually([&] { return std::abs(Position() - microseconds) < 1500000; }, std::chrono::seconds(10),
                          "Position near " + std::to_string(microseconds) + " µs");
    }

    PrivateBus bus;
    TempDir folder;
    std::string list;
};

TEST_F(MprisTest, EveryMethodAndPropertyOnTheSessionBus)
{
    ChangeLog log(bus.address());
    auto player = StartPlayer();
    ASSERT_TRUE(NameTaken(Name)) << player->error();

    EXPECT_EQ(Get(Root, QStringLiteral("Identity")).toString(), QStringLiteral("winplay3"));
    EXPECT_TRUE(Get(Root, QStringLiteral("CanQuit")).toBool());
    EXPECT_FALSE(Get(Root, QStringLiteral("HasTrackList")).toBool());
    ASSERT_TRUE(StatusBecomes(QStringLiteral("Playing")));
    ASSERT_TRUE(Eventually([&] { return Metadata().contains(QStringLiteral("mpris:length")); }, std::chrono::seconds(10),
                           "the track's length in Metadata"));
    QVariantMap metadata = Metadata();
    const QDBusObjectPath first = qdbus_cast<QDBusObjectPath>(metadata.value(QStringLiteral("mpris:trackid")));
    EXPECT_FALSE(first.path().isEmpty());
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 30000000);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("a.wav"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(),
              QUrl::fromLocalFile(QString::fromStdString(folder / "a.wav")).toString());
    EXPECT_FALSE(Get(Player, QStringLiteral("CanGoPrevious")).toBool());
    for (const char* can : {"CanGoNext", "CanPlay", "CanPause", "CanSeek", "CanControl"})
        EXPECT_TRUE(Get(Player, QString::fromLatin1(can)).toBool()) << can;

    Call(Player, QStringLiteral("Pause"));
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    EXPECT_TRUE(log.Saw(QStringLiteral("PlaybackStatus"), QStringLiteral("\"Paused\"")));
    Call(Player, QStringLiteral("Play"));
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    Call(Player, QStringLiteral("PlayPause"));
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    Call(Player, QStringLiteral("PlayPause"));
    EXPECT_EQ(Status(), QStringLiteral("Playing"));

    log.Clear();
    Call(Player, QStringLiteral("SetPosition"), {QVariant::fromValue(first), qlonglong(20000000)});
    EXPECT_TRUE(PositionNear(20000000)) << Position();
    EXPECT_TRUE(log.Saw(QStringLiteral("Position")));
    Call(Player, QStringLiteral("Seek"), {qlonglong(-10000000)});
    EXPECT_TRUE(PositionNear(10000000)) << Position();
    // A stale track id moves nothing.
    Call(Player, QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath("/elsewhere")), qlonglong(25000000)});
    EXPECT_TRUE(PositionNear(10000000)) << Position();

    log.Clear();
    Call(Player, QStringLiteral("Next"));
    EXPECT_TRUE(log.Saw(QStringLiteral("Metadata"), QStringLiteral("b.wav")));
    metadata = Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("b.wav"));
    EXPECT_NE(qdbus_cast<QDBusObjectPath>(metadata.value(QStringLiteral("mpris:trackid"))), first);
    EXPECT_TRUE(Get(Player, QStringLiteral("CanGoPrevious")).toBool());
    EXPECT_FALSE(Get(Player, QStringLiteral("CanGoNext")).toBool());

    Call(Player, QStringLiteral("Previous"));
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(Metadata().value(QStringLiteral("mpris:trackid"))), first);
    Call(Player, QStringLiteral("Stop"));
    EXPECT_EQ(Status(), QStringLiteral("Stopped"));

    Call(Root, QStringLiteral("Quit"));
    EXPECT_EQ(player->Finish(), 0);
}

TEST_F(MprisTest, ASecondPlayerTakesANameWithItsProcessId)
{
    auto first = StartPlayer();
    ASSERT_TRUE(NameTaken(Name));
    auto second = StartPlayer();
    QString instance;
    ASSERT_TRUE(Eventually(
        [&] {
            for (const QString& name : bus.connection().interface()->registeredServiceNames().value())
                if (name.startsWith(Name + QStringLiteral(".instance")))
                    instance = name;
            return !instance.isEmpty();
        },
        std::chrono::seconds(10), "the second player's .instance name"));
    const uint pid = bus.connection().interface()->servicePid(instance).value();
    EXPECT_EQ(instance, Name + QStringLiteral(".instance") + QString::number(pid));
    EXPECT_NE(bus.connection().interface()->servicePid(Name).value(), pid);

    Call(Player, QStringLiteral("Pause"), {}, instance);
    EXPECT_EQ(Get(Player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
}

TEST_F(MprisTest, WithoutASessionBusItPlaysAndSaysSoOnce)
{
    WriteTone(folder / "short.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.3});
    ToolRun run("winplay3.exe", {folder.WriteFile("short.m3u", folder / "short.wav" + "\r\n")},
                {"SONVALE_AUDIO_SINK=fakesink sync=true", "SONVALE_PLAYER_QUIT_AT_END=1",
                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"});

    ASSERT_EQ(run.Finish(), 0);
    EXPECT_NE(run.output().find("ended 1: "), std::string::npos) << run.output();
    size_t lines = 0;
    for (size_t at = run.error().find("session bus"); at != std::string::npos; at = run.error().find("session bus", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << run.error();
}

} // namespace
