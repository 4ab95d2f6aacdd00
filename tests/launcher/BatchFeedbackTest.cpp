// What Encode tells beyond its own window: each encoder run learns its place in the batch through
// its environment, and nothing else started learns it; a long batch's end is announced to the
// desktop's notification server, on a session bus of the test's own.

#include "tests/launcher/LauncherFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QProcess>

#include <mutex>

namespace {

// Shell text for a stand-in that appends the two batch variables it was given to a file.
std::string RecordBatchVariables(const std::string& file)
{
    return "printf '%s %s\\n' \"${SONVALE_BATCH_ITEM-unset}\" \"${SONVALE_BATCH_SIZE-unset}\" >> '" + file + "'";
}

class BatchPositionTest : public LauncherTest {
protected:
    void TearDown() override
    {
        unsetenv("SONVALE_BATCH_ITEM");
        unsetenv("SONVALE_BATCH_SIZE");
        unsetenv("SONVALE_TEST_MARK");
        LauncherTest::TearDown();
    }

    const std::string seen = logs / "seen";
};

// Our own environment may hold the variables too (a program started from a batch of another's):
// the encoder gets the values of this batch, and the rest of our environment as it is. The player
// started next gets neither.
TEST_F(BatchPositionTest, EachEncoderRunIsToldItsPlaceAndNothingStartedAfterIs)
{
    WriteTool(start / "encoder/l3enc.exe", log, RecordBatchVariables(seen));
    WriteTool(start / "player/winplay3.exe", logs / "player runs", RecordBatchVariables(logs / "player seen"));
    std::filesystem::create_directories(start / "out");
    Store("locenc", start / "encoder/");
    Store("location", start / "player/");
    Store("encdir", start / "out/");
    setenv("SONVALE_BATCH_ITEM", "7", 1);
    setenv("SONVALE_BATCH_SIZE", "9", 1);
    setenv("SONVALE_TEST_MARK", "ours", 1);
    Start();
    Form1->TabSet1->ClickTab(2);
    SetList({"/w/a.wav", "/w/b.wav", "/w/c.wav"});
    Form1->encode->Click();

    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(ReadFile(seen), "1 3\n2 3\n3 3\n");
    for (const auto& run : runs)
        EXPECT_EQ(run.mark, "ours");
    EXPECT_TRUE(Messages().empty());

    unsetenv("SONVALE_BATCH_ITEM");
    unsetenv("SONVALE_BATCH_SIZE");
    Form1->TabSet1->ClickTab(0);
    SetList({"/m/a.mp3"});
    Form1->play->Click();
    EXPECT_TRUE(Eventually([&] { return !ReadFile(logs / "player seen").empty(); }, std::chrono::seconds(10),
                           "the player's run"));
    EXPECT_EQ(ReadFile(logs / "player seen"), "unset unset\n");
}

const QString NotificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// A session bus daemon of the test's own.
class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        daemon_.waitForStarted(10000);
        EXPECT_TRUE(Eventually([&] { return daemon_.canReadLine(); }, std::chrono::seconds(10), "the bus's address"));
        address = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address;

private:
    QProcess daemon_;
};

// The desktop's notification server, as far as a program meets it: it owns the name, answers
// Notify with an id and GetServerInformation with its name, and keeps each call's member and
// arguments.
class NotificationServer : public QDBusVirtualObject {
public:
    explicit NotificationServer(const QString& address)
        : connection_(QDBusConnection::connectToBus(address, QStringLiteral("notification server")))
    {
        EXPECT_TRUE(connection_.registerVirtualObject(NotificationsPath, this));
        EXPECT_TRUE(connection_.registerService(NotificationsName));
    }
    // A call the bus answers first: whatever this connection still had to send has gone out.
    ~NotificationServer() override
    {
        connection_.interface()->isServiceRegistered(NotificationsName);
        connection_.unregisterObject(NotificationsPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("notification server"));
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        uint id;
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(message);
            id = static_cast<uint>(calls_.size());
        }
        if (message.member() == QLatin1String("Notify"))
            connection.send(message.createReply(QVariantList{id}));
        else
            connection.send(message.createReply(QVariantList{QStringLiteral("test server"), QStringLiteral("sonvale"),
                                                             QStringLiteral("1"), QStringLiteral("1.2")}));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    std::vector<QDBusMessage> Calls()
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    QDBusConnection connection_;
    std::mutex mutex_;
    std::vector<QDBusMessage> calls_;
};

// A process reaches the session bus it was given when it first reaches one, so the suite's bus is
// started before any test and kept until the last.
class BatchEndNoticeTest : public LauncherTest {
protected:
    static void SetUpTestSuite()
    {
        bus = new PrivateBus;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->address.toUtf8().constData(), 1);
    }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    void TearDown() override
    {
        unsetenv("SONVALE_LONG_BATCH_MS");
        LauncherTest::TearDown();
    }

    // The stand-in encoder logs its run, takes 250 ms, and ends the runs numbered in the cases
    // (from 1) each with its action; batches that take longer than 200 ms are long.
    void StartEncodeMode(const std::string& cases)
    {
        setenv("SONVALE_LONG_BATCH_MS", "200", 1);
        const std::string counter = logs / "count";
        WriteTool(start / "encoder/l3enc.exe", log,
                  "sleep 0.25; runs=$(($(cat '" + counter + "' 2>/dev/null || echo 0) + 1)); echo $runs > '" + counter +
                      "'; case $runs in " + cases + " esac");
        std::filesystem::create_directories(start / "out");
        Store("locenc", start / "encoder/");
        Store("encdir", start / "out/");
        Start();
        Form1->TabSet1->ClickTab(2);
    }

    // The (summary, body) of each Notify the server has had, once a call that the program's own
    // connection sent after them has been answered.
    static std::vector<std::pair<std::string, std::string>> NoticesShown(NotificationServer& server)
    {
        QDBusPendingCall answered = QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            NotificationsName, NotificationsPath, NotificationsName, QStringLiteral("GetServerInformation")));
        EXPECT_TRUE(Eventually([&] { return answered.isFinished(); }, std::chrono::seconds(10), "the server's answer"));
        EXPECT_FALSE(answered.isError());
        std::vector<std::pair<std::string, std::string>> notices;
        for (const QDBusMessage& call : server.Calls())
            if (call.member() == QLatin1String("Notify") && call.arguments().size() == 8)
                notices.emplace_back(call.arguments()[3].toString().toStdString(),
                                     call.arguments()[4].toString().toStdString());
        return notices;
    }

    static PrivateBus* bus;
};

PrivateBus* BatchEndNoticeTest::bus = nullptr;

using Notices = std::vector<std::pair<std::string, std::string>>;

// The first press leaves b.wav, which the encoder refused; the second encodes it. The
// notification comes before the message about b.wav, which waits for the user.
TEST_F(BatchEndNoticeTest, ALongBatchIsAnnouncedWithHowManyItemsWereNotEncoded)
{
    NotificationServer server(bus->address);
    StartEncodeMode("2) exit 6;;");
    SetList({"/w/a.wav", "/w/b.wav", "/w/c.wav"});
    Form1->encode->Click();
    EXPECT_EQ(NoticesShown(server), (Notices{{"Encoding done", "2 of 3 encoded; 1 not encoded."}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not encoded:\n/w/b.wav: it has more than two channels"});

    Form1->encode->Click();
    EXPECT_EQ(NoticesShown(server),
              (Notices{{"Encoding done", "2 of 3 encoded; 1 not encoded."}, {"Encoding done", "1 file encoded."}}));
    EXPECT_TRUE(List().empty());
}

// A batch of 10 s or less ends unannounced, and so does one the user cancelled at the encoder.
TEST_F(BatchEndNoticeTest, AShortBatchAndACancelledOneAreNotAnnounced)
{
    NotificationServer server(bus->address);
    StartEncodeMode("2) exit 1;;");
    SetList({"/w/a.wav", "/w/b.wav", "/w/c.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 2u);
    EXPECT_EQ(List(), (std::vector<std::string>{"/w/b.wav", "/w/c.wav"}));

    unsetenv("SONVALE_LONG_BATCH_MS");
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 4u);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(NoticesShown(server).empty());
}

// With nobody to show it, the notification is dropped: the batch ends as it would have.
TEST_F(BatchEndNoticeTest, WithoutAServerTheBatchEndsAsUsual)
{
    StartEncodeMode("");
    SetList({"/w/a.wav", "/w/b.wav"});
    Form1->encode->Click();
    EXPECT_EQ(ReadRuns(log).size(), 2u);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Form1->visible());
}

} // namespace
