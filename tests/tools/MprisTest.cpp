// winplay3.exe on a private session bus of the test's own, driven as the desktop's media keys and
// sound menu drive it: every MPRIS method's effect, every property, PropertiesChanged on pause,
// seek, next and a volume change, the tags apart in the metadata, two players at once, and
// playing on without a bus.

#include "tests/support/Eventually.h"
#include "tests/support/PrivateBus.h"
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
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// The plain name goes to the first player on the bus; a second one has to add .instance and its
// process id.
const QString Name = QStringLiteral("org.mpris.MediaPlayer2.winplay3");
const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString Root = QStringLiteral("org.mpris.MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Two seconds of tone as an MP3 file with ID3v2 tags, by GStreamer's own encoder and tagger;
// tags in taginject's form, such as title=Rain,album=Summer.
void WriteTaggedMp3(const std::string& path, const std::string& tags)
{
    gst_init(nullptr, nullptr);
    // 20 buffers of 4410 samples are 88200, two seconds at 44100 a second. The quotes around tags
    // and path belong to the pipeline syntax, so quotes inside tags must come escaped.
    const std::string description =
        "audiotestsrc num-buffers=20 samplesperbuffer=4410 ! audioconvert ! lamemp3enc "
        "! taginject tags=\"" +
        tags + "\" ! id3v2mux ! filesink location=\"" + path + "\"";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    ASSERT_NE(pipeline, nullptr) << (error ? error->message : "no pipeline");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits until the file is written to its end or an error comes, at most 20 seconds; on a
    // timeout the result is null, hence the check before the unref.
    GstMessage* end =
        gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    // GStreamer wants an element back in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

// Gives each test its own bus, folder and playlist of two tones. A test starts a player with
// StartPlayer, waits for its bus name and then reads and drives it through the helpers, which
// address the plain name unless Call is given another.
class MprisTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.connection().isConnected());
        // 30 seconds leave room for the seeks to 20 and 10 seconds without reaching the end of the
        // track.
        for (const std::string name : {"a.wav", "b.wav"})
            WriteTone(folder / name, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 30});
        list = folder.WriteFile("list.m3u", folder / "a.wav" + "\r\n" + folder / "b.wav" + "\r\n");
    }

    // Reads list at the moment of the call, so a test that wants other entries must replace it
    // first. The sink discards the sound but keeps to the clock, so Position advances as in real
    // playing.
    std::unique_ptr<ToolRun> StartPlayer()
    {
        return std::make_unique<ToolRun>(
            "winplay3.exe", std::vector<std::string>{list},
            std::vector<std::string>{"SONVALE_AUDIO_SINK=fakesink sync=true", bus.environment()});
    }

    bool NameTaken(const QString& name) { return bus.NameTaken(name); }

    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& arguments = {},
                      const QString& name = Name)
    {
        return bus.Call(name, interface, method, arguments);
    }

    QVariant Get(const QString& interface, const QString& property) { return bus.Get(Name, interface, property); }

    // The Properties interface takes the value as a variant; without the QDBusVariant it would go
    // out as a bare double or string.
    void Set(const QString& property, const QVariant& value)
    {
        Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
             {Player, property, QVariant::fromValue(QDBusVariant(value))});
    }

    QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Get(Player, QStringLiteral("Metadata"))); }
    QString Status() { return Get(Player, QStringLiteral("PlaybackStatus")).toString(); }
    qlonglong Position() { return Get(Player, QStringLiteral("Position")).toLongLong(); }
    bool StatusBecomes(const QString& status)
    {
        return Eventually([&] { return Status() == status; }, std::chrono::seconds(10),
                          "PlaybackStatus " + status.toStdString());
    }
    // The track plays on between the seek and the reading, so 1.5 seconds either way are allowed:
    // 20000000 accepts what lies between 18.5 and 21.5 seconds.
    bool PositionNear(qlonglong microseconds)
    {
        return Eventually([&] { return std::abs(Position() - microseconds) < 1500000; }, std::chrono::seconds(10),
                          "Position near " + std::to_string(microseconds) + " µs");
    }

    // Players are locals of the test bodies, so they are destroyed before the bus and folder they
    // use.
    PrivateBus bus;
    TempDir folder;
    std::string list;
};

TEST_F(MprisTest, EveryMethodAndPropertyOnTheSessionBus)
{
    PropertiesLog log(bus.address());
    auto player = StartPlayer();
    ASSERT_TRUE(NameTaken(Name)) << player->error();

    EXPECT_EQ(Get(Root, QStringLiteral("Identity")).toString(), QStringLiteral("winplay3"));
    EXPECT_TRUE(Get(Root, QStringLiteral("CanQuit")).toBool());
    EXPECT_FALSE(Get(Root, QStringLiteral("HasTrackList")).toBool());
    EXPECT_EQ(Get(Root, QStringLiteral("DesktopEntry")).toString(), QStringLiteral("org.example.sonvale"));
    EXPECT_EQ(Get(Root, QStringLiteral("SupportedUriSchemes")).toStringList(), QStringList{QStringLiteral("file")});
    const QStringList types = Get(Root, QStringLiteral("SupportedMimeTypes")).toStringList();
    for (const char* type : {"audio/mpeg", "audio/x-wav"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type << " in " << types.join(' ').toStdString();
    ASSERT_TRUE(StatusBecomes(QStringLiteral("Playing")));
    ASSERT_TRUE(Eventually([&] { return Metadata().contains(QStringLiteral("mpris:length")); },
                           std::chrono::seconds(10), "the track's length in Metadata"));
    QVariantMap metadata = Metadata();
    // Kept to address SetPosition and to tell later whether Next left this entry and Previous came
    // back to it.
    const QDBusObjectPath first = qdbus_cast<QDBusObjectPath>(metadata.value(QStringLiteral("mpris:trackid")));
    EXPECT_FALSE(first.path().isEmpty());
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 30000000);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("a.wav"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(),
              QUrl::fromLocalFile(QString::fromStdString(folder / "a.wav")).toString());
    EXPECT_FALSE(Get(Player, QStringLiteral("CanGoPrevious")).toBool());
    for (const char* can : {"CanGoNext", "CanPlay", "CanPause", "CanSeek", "CanControl"})
        EXPECT_TRUE(Get(Player, QString::fromLatin1(can)).toBool()) << can;

    // Status is read once, without polling, after each of these calls: the player must have
    // changed by the time Call returns.
    Call(Player, QStringLiteral("Pause"));
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    EXPECT_TRUE(log.Saw(QStringLiteral("PlaybackStatus"), QStringLiteral("\"Paused\"")));
    Call(Player, QStringLiteral("Play"));
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    Call(Player, QStringLiteral("PlayPause"));
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    Call(Player, QStringLiteral("PlayPause"));
    EXPECT_EQ(Status(), QStringLiteral("Playing"));

    // Emptied so that a Position noted earlier can't satisfy the check after the seek.
    log.Clear();
    Call(Player, QStringLiteral("SetPosition"), {QVariant::fromValue(first), qlonglong(20000000)});
    EXPECT_TRUE(PositionNear(20000000)) << Position();
    EXPECT_TRUE(log.Saw(QStringLiteral("Position")));
    // Seek takes an offset where SetPosition takes a place: 20 seconds less 10 gives the 10
    // expected.
    Call(Player, QStringLiteral("Seek"), {qlonglong(-10000000)});
    EXPECT_TRUE(PositionNear(10000000)) << Position();
    // A stale track id moves nothing.
    Call(Player, QStringLiteral("SetPosition"),
         {QVariant::fromValue(QDBusObjectPath("/elsewhere")), qlonglong(25000000)});
    EXPECT_TRUE(PositionNear(10000000)) << Position();

    log.Clear();
    Call(Player, QStringLiteral("Next"));
    EXPECT_TRUE(log.Saw(QStringLiteral("Metadata"), QStringLiteral("b.wav")));
    metadata = Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("b.wav"));
    // The entries need different ids, or a SetPosition meant for one track could move the other.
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

// A player that names the artist in its title makes the sound menu show it twice; two artists
// are two entries of the list, not one text.
TEST_F(MprisTest, MetadataGivesTitleArtistsAndAlbumApart)
{
    // Once the compiler has read the literal, a backslash still stands before each quote around
    // the names, which keeps them from ending the quoted tags value; the braces make a list of two
    // values.
    WriteTaggedMp3(folder / "rain.mp3", "artist={\\\"Ann Ray\\\",\\\"Bo Lind\\\"},title=Rain,album=Summer");
    list = folder.WriteFile("tagged.m3u", folder / "rain.mp3" + "\r\n");
    auto player = StartPlayer();
    ASSERT_TRUE(NameTaken(Name)) << player->error();

    // Tags may arrive after the name is taken; the album's arrival is the sign to take one copy of
    // the map for all three checks.
    ASSERT_TRUE(Eventually([&] { return Metadata().contains(QStringLiteral("xesam:album")); }, std::chrono::seconds(10),
                           "the album in Metadata"));
    const QVariantMap metadata = Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Rain"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
              (QStringList{QStringLiteral("Ann Ray"), QStringLiteral("Bo Lind")}));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Summer"));
}

TEST_F(MprisTest, VolumeIsReadWrittenAndSignalled)
{
    PropertiesLog log(bus.address());
    auto player = StartPlayer();
    ASSERT_TRUE(NameTaken(Name)) << player->error();
    ASSERT_TRUE(StatusBecomes(QStringLiteral("Playing")));
    EXPECT_DOUBLE_EQ(Get(Player, QStringLiteral("Volume")).toDouble(), 1.0);

    log.Clear();
    // 0.25 is exact in binary, so the value read back and the logged text can be compared without
    // rounding.
    Set(QStringLiteral("Volume"), 0.25);
    EXPECT_DOUBLE_EQ(Get(Player, QStringLiteral("Volume")).toDouble(), 0.25);
    EXPECT_TRUE(log.Saw(QStringLiteral("Volume"), QStringLiteral("double 0.25")));

    // Outside 0 to 1, the nearer end; the next entry keeps it.
    Set(QStringLiteral("Volume"), 3.0);
    EXPECT_DOUBLE_EQ(Get(Player, QStringLiteral("Volume")).toDouble(), 1.0);
    Set(QStringLiteral("Volume"), -1.0);
    EXPECT_DOUBLE_EQ(Get(Player, QStringLiteral("Volume")).toDouble(), 0.0);
    // The volume is 0 here, unlike the 1.0 a player starts with, so a reset on changing tracks
    // would show.
    Call(Player, QStringLiteral("Next"));
    ASSERT_TRUE(Eventually([&] { return Metadata().value(QStringLiteral("xesam:title")) == QStringLiteral("b.wav"); },
                           std::chrono::seconds(10), "the second entry"));
    EXPECT_DOUBLE_EQ(Get(Player, QStringLiteral("Volume")).toDouble(), 0.0);
}

TEST_F(MprisTest, ASecondPlayerTakesANameWithItsProcessId)
{
    auto first = StartPlayer();
    // The first player must hold the plain name before the second starts, or either could get it.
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
    // The bus itself gives the process id behind a name, so the check doesn't rest on what the
    // player says.
    const uint pid = bus.connection().interface()->servicePid(instance).value();
    EXPECT_EQ(instance, Name + QStringLiteral(".instance") + QString::number(pid));
    EXPECT_NE(bus.connection().interface()->servicePid(Name).value(), pid);

    // Sent to the second player, while Get asks the plain name: pausing one must leave the other
    // playing.
    Call(Player, QStringLiteral("Pause"), {}, instance);
    EXPECT_EQ(Get(Player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
}

TEST_F(MprisTest, WithoutASessionBusItPlaysAndSaysSoOnce)
{
    WriteTone(folder / "short.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.3});
    // The address names a socket in the test's own folder that nothing here creates, so there is
    // no bus to reach. The player has to quit by itself at the end, since a Quit call would need
    // the bus.
    ToolRun run("winplay3.exe", {folder.WriteFile("short.m3u", folder / "short.wav" + "\r\n")},
                {"SONVALE_AUDIO_SINK=fakesink sync=true", "SONVALE_PLAYER_QUIT_AT_END=1",
                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"});

    ASSERT_EQ(run.Finish(), 0);
    EXPECT_NE(run.output().find("ended 1: "), std::string::npos) << run.output();
    size_t lines = 0;
    // Counts each occurrence by searching on from one past the last hit; npos ends it, so no match
    // gives 0.
    for (size_t at = run.error().find("session bus"); at != std::string::npos;
         at = run.error().find("session bus", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << run.error();
}

} // namespace
