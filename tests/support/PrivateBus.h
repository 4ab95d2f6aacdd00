#pragma once
// A session bus of a test's own, for what talks to the desktop over D-Bus: a dbus-daemon ended
// with the test, a connection of the test's own to it, and a log of the PropertiesChanged
// signals that MPRIS objects send on it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>

class PrivateBus {
public:
    PrivateBus();
    // Makes one call the bus answers before it hangs up, so what was sent is delivered.
    ~PrivateBus();
    const QString& address() const { return address_; }
    // "DBUS_SESSION_BUS_ADDRESS=..." for a process started on this bus.
    std::string environment() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_.toStdString(); }
    QDBusConnection& connection() { return *connection_; }

    // Waits (at most 10 s) until the name is taken, or until it is free.
    bool NameTaken(const QString& name);
    bool NameGone(const QString& name);

    // A call on the MPRIS object path of the name, answered within 10 s.
    QDBusMessage Call(const QString& name, const QString& interface, const QString& method,
                      const QVariantList& arguments = {});
    // A property of that object; an invalid value when it has none.
    QVariant Get(const QString& name, const QString& interface, const QString& property);

private:
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> connection_;
};

// Every PropertiesChanged signal on the MPRIS object path of a bus, as dbus-monitor prints it.
class PropertiesLog {
public:
    explicit PropertiesLog(const QString& address);
    ~PropertiesLog();
    // A signal since the last Clear naming the property and, when given, holding the text.
    bool Saw(const QString& property, const QString& value = {});
    void Clear();

private:
    QProcess monitor_;
    QString text_;
};
