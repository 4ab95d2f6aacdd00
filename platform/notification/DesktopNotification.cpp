#include "platform/notification/DesktopNotification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

void TDesktopNotification::Show() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // No notification to replace (0), no icon of its own, no actions or hints, and shown for as
    // long as the server shows notifications (-1).
    notify.setArguments({QCoreApplication::applicationName(), 0u, QString(), QString::fromStdString(summary_),
                         QString::fromStdString(body_), QStringList(), QVariantMap(), -1});
    bus.send(notify);
}
