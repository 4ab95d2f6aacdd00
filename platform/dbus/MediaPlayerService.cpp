/*
 * Keeps a player object on the session bus while a file is shown. ShowTrack and ShowStatus write
 * the new state into the object's fields, then Changed compares the resulting properties with
 * those last recorded and signals the difference. Calls from the bus run the other way: an
 * adaptor's slot fires one of the service's events. The slots leave the status alone, so clients
 * see a change once the owner reports it through ShowTrack or ShowStatus.
 */
#include "platform/dbus/MediaPlayerService.h"

#include "platform/dbus/MediaPlayerAdaptors.h"
#include "platform/rtl/FolderPath.h"
#include "platform/vcl/Component.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

#include <unistd.h>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

// The service's object on the bus: what it shows, and where the adaptors' calls go.
class TMediaPlayerObject : public QObject {
public:
    TMediaPlayerObject(TMediaPlayerService& service, const std::string& name, const std::string& identity,
                       const std::string& desktopEntry)
        : service(service), name(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromStdString(name)),
          identity(QString::fromStdString(identity)), desktopEntry(QString::fromStdString(desktopEntry))
    {
        // The adaptors pass this object to QDBusAbstractAdaptor as their parent, which makes it
        // their owner and lets ExportAdaptors find them, so neither pointer is kept.
        new TMediaPlayerRoot(*this);
        new TMediaPlayerControls(*this);
    }
    // Runs before the fields are destroyed, so the object is off the bus while they can still be
    // read.
    ~TMediaPlayerObject() override { Leave(); }

    void Enter();
    void Leave();
    // The properties whose changes are signalled; Position is asked for.
    QVariantMap Properties() const;
    void Changed();
    // The leading colons reach the free function, which this member's own name would otherwise
    // hide.
    void Fire(const TNotifyEvent& event) { ::Fire(&service, event); }

    TMediaPlayerService& service;
    const QString name;
    const QString identity;
    const QString desktopEntry;
    std::string fileName;
    int64_t length = -1;
    // Goes up with each ShowTrack, so the same file played twice still gets two track ids.
    int track = 0;
    TPlaybackStatus status = TPlaybackStatus::Stopped;

private:
    QString busName_; // empty while off the bus
    // The properties as clients last had them, against which Changed compares.
    QVariantMap sent_;
};

void TMediaPlayerObject::Enter()
{
    if (!busName_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so a client that sees the name appear finds the
    // object already there. After a failure busName_ is empty, and the next ShowTrack tries again.
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors))
        return;
    busName_ = name;
    if (!bus.registerService(busName_)) {
        busName_ = name + QStringLiteral(".instance") + QString::number(getpid());
        if (!bus.registerService(busName_)) {
            // Undone so that a later Enter can register the path afresh.
            bus.unregisterObject(ObjectPath);
            busName_.clear();
            return;
        }
    }
    // Recorded without a signal: a client that discovers the name reads the current state for
    // itself.
    sent_ = Properties();
}

void TMediaPlayerObject::Leave()
{
    // Makes a second call harmless, as when Hide is followed by destruction, or when Enter never
    // succeeded.
    if (busName_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(busName_);
    bus.unregisterObject(ObjectPath);
    busName_.clear();
}

QVariantMap TMediaPlayerObject::Properties() const
{
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/Track/%1").arg(track)))},
        {QStringLiteral("xesam:title"), QString::fromUtf8(FileNameOf(fileName))},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(QString::fromUtf8(fileName)).toString(QUrl::FullyEncoded)},
    };
    // MPRIS counts in microseconds: 215000 ms becomes 215000000. An unknown length is left out
    // rather than sent as a negative number.
    if (length >= 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(length * 1000));
    // Indexed by TPlaybackStatus, so the order must match the enum's: Paused is 1 and gives
    // "Paused".
    static const char* const statuses[] = {"Playing", "Paused", "Stopped"};
    return {
        {QStringLiteral("PlaybackStatus"), QString::fromLatin1(statuses[int(status)])},
        {QStringLiteral("Metadata"), metadata},
    };
}

void TMediaPlayerObject::Changed()
{
    if (busName_.isEmpty())
        return;
    const QVariantMap now = Properties();
    QVariantMap changed;
    // Metadata counts as one property, so a new title or length sends the whole map again.
    for (auto property = now.begin(); property != now.end(); ++property)
        if (sent_.value(property.key()) != property.value())
            changed.insert(property.key(), property.value());
    sent_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list is for properties invalidated without a value; here the new values themselves
    // are sent.
    signal << PlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

TMediaPlayerService::TMediaPlayerService(TComponent* owner, const std::string& name, const std::string& identity,
                                         const std::string& desktopEntry)
    : TComponent(owner), object_(std::make_unique<TMediaPlayerObject>(*this, name, identity, desktopEntry))
{
}

TMediaPlayerService::~TMediaPlayerService() = default;

// The fields are set before Enter, because it takes its snapshot from them. For a later track
// Enter returns at once, and Changed announces the new metadata.
void TMediaPlayerService::ShowTrack(const std::string& fileName, int64_t length)
{
    object_->fileName = fileName;
    object_->length = length;
    ++object_->track;
    object_->status = TPlaybackStatus::Playing;
    object_->Enter();
    object_->Changed();
}

void TMediaPlayerService::ShowStatus(TPlaybackStatus status)
{
    object_->status = status;
    object_->Changed();
}

// The fields keep their values, so track ids go on counting after the next ShowTrack.
void TMediaPlayerService::Hide() { object_->Leave(); }

TMediaPlayerRoot::TMediaPlayerRoot(TMediaPlayerObject& object) : QDBusAbstractAdaptor(&object), object_(object) {}
QString TMediaPlayerRoot::identity() const { return object_.identity; }
QString TMediaPlayerRoot::desktopEntry() const { return object_.desktopEntry; }

TMediaPlayerControls::TMediaPlayerControls(TMediaPlayerObject& object) : QDBusAbstractAdaptor(&object), object_(object)
{
}

QString TMediaPlayerControls::playbackStatus() const
{
    return object_.Properties().value(QStringLiteral("PlaybackStatus")).toString();
}

QVariantMap TMediaPlayerControls::metadata() const
{
    return object_.Properties().value(QStringLiteral("Metadata")).toMap();
}

qlonglong TMediaPlayerControls::position() const
{
    // Without a handler the position counts as unknown, and unknown is reported as 0. A known 1500
    // ms becomes 1500000 microseconds.
    const int64_t position = object_.service.OnPosition ? object_.service.OnPosition() : -1;
    return position < 0 ? 0 : position * 1000;
}

// OnPlayPause serves both directions, so it is fired only from Paused; a Play while already
// playing or stopped does nothing.
void TMediaPlayerControls::Play()
{
    if (object_.status == TPlaybackStatus::Paused)
        object_.Fire(object_.service.OnPlayPause);
}

// The mirror of Play: firing while already paused would ask for the opposite of what the client
// wants.
void TMediaPlayerControls::Pause()
{
    if (object_.status == TPlaybackStatus::Playing)
        object_.Fire(object_.service.OnPlayPause);
}

// Fired whatever the status, Stopped included, so the handler decides what it means then.
void TMediaPlayerControls::PlayPause() { object_.Fire(object_.service.OnPlayPause); }
void TMediaPlayerControls::Stop() { object_.Fire(object_.service.OnStop); }
void TMediaPlayerControls::Next() { object_.Fire(object_.service.OnNext); }
