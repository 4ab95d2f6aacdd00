/*
 * Runs dbus-daemon and dbus-monitor as child processes and talks to the bus through Qt. The
 * address that the daemon prints ties the parts together: it opens the connection, names it within
 * Qt, and is what PropertiesLog needs to listen on the same bus. Waits and calls keep the event
 * loop running. A PropertiesLog has to exist before the signals it should see are sent.
 */
#include "tests/support/PrivateBus.h"

#include "tests/support/Eventually.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QTest>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

PrivateBus::PrivateBus()
{
    // With --nofork the daemon stays the process that QProcess started, so the destructor's kill
    // reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    daemon_.waitForStarted(10000);
    EXPECT_TRUE(
        Eventually([&] { return daemon_.canReadLine(); }, std::chrono::seconds(10), "the bus daemon's address"));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    // The address doubles as the connection's name, by which the destructor disconnects it.
    connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, address_));
}

// What was sent without waiting for an answer may still be queued on the connection when it is
// closed: a call the bus answers first sees it all delivered.
PrivateBus::~PrivateBus()
{
    connection_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    // Qt closes a connection when its last reference is gone, so this handle goes before the name
    // is given up.
    connection_.reset();
    QDBusConnection::disconnectFromBus(address_);
    daemon_.kill();
    daemon_.waitForFinished(10000);
}

bool PrivateBus::NameTaken(const QString& name)
{
    return Eventually([&] { return connection().interface()->isServiceRegistered(name).value(); },
                      std::chrono::seconds(10), "the bus name " + name.toStdString() + " taken");
}

bool PrivateBus::NameGone(const QString& name)
{
    return Eventually([&] { return !connection().interface()->isServiceRegistered(name).value(); },
                      std::chrono::seconds(10), "the bus name " + name.toStdString() + " given up");
}

QDBusMessage PrivateBus::Call(const QString& name, const QString& interface, const QString& method,
                              const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(name, ObjectPath, interface, method);
    call.setArguments(arguments);
    // The loop runs while it waits, so a service of the test's own process can answer.
    return connection().call(call, QDBus::BlockWithGui, 10000);
}

QVariant PrivateBus::Get(const QString& name, const QString& interface, const QString& property)
{
    const QDBusMessage reply =
        Call(name, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, property});
    // Get wraps the value in a QDBusVariant. A reply that carries no such thing, as an error does,
    // comes out as an invalid QVariant.
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments()[0].value<QDBusVariant>().variant();
}

PropertiesLog::PropertiesLog(const QString& address)
{
    monitor_.start(QStringLiteral("dbus-monitor"),
                   {QStringLiteral("--address"), address,
                    QStringLiteral("type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'")});
    monitor_.waitForStarted(10000);
    QTest::qWait(300); // its match rule in place before the player starts
}

PropertiesLog::~PropertiesLog()
{
    monitor_.kill();
    monitor_.waitForFinished(10000);
}

bool PropertiesLog::Saw(const QString& property, const QString& value)
{
    return Eventually(
        [&] {
            // Output is added up over the polls because a signal may arrive in pieces. Nothing
            // found is removed, so a signal keeps matching until Clear.
            text_ += QString::fromUtf8(monitor_.readAllStandardOutput());
            // Each piece holds one signal, so the property and the value must occur in the same
            // one. The quotes make the property match as a whole name, while the value may stand
            // anywhere in the piece.
            for (const QString& signal : text_.split(QStringLiteral("signal ")))
                if (signal.contains(PlayerInterface) &&
                    signal.contains(QLatin1Char('"') + property + QLatin1Char('"')) && signal.contains(value))
                    return true;
            return false;
        },
        std::chrono::seconds(10), "a signal naming " + property.toStdString());
}

void PropertiesLog::Clear()
{
    // Gives the monitor time to print signals already sent; otherwise they would turn up after the
    // Clear and count as new.
    QTest::qWait(200);
    monitor_.readAllStandardOutput();
    text_.clear();
}
