/*
 * Publishes the window's state on the session bus and passes bus calls on to the window.
 * PlayerProperties builds the state afresh from the window and its list; the player adaptor's
 * getters pick single values from it, and Changed compares it with the map last sent. Until
 * Connect has found a bus, Changed and Seeked do nothing.
 */
#include "tools/winplay3/Mpris.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString Name = QStringLiteral("org.mpris.MediaPlayer2.winplay3");

} // namespace

Mpris::Mpris(PlayerWindow& window) : window_(window)
{
    // The adaptors are children of this object, which deletes them. ExportAdaptors looks for them
    // among its children, so they are made before Connect registers it.
    new MprisRoot(*this);
    new MprisPlayer(*this);
}

void Mpris::Connect()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr,
                     "winplay3.exe: no session bus (%s): media keys and the sound menu do not reach the player\n",
                     qPrintable(bus.lastError().message()));
        return;
    }
    // The object is registered before the name is taken, so a client that sees the name appear
    // finds the interfaces in place.
    bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors);
    if (!bus.registerService(Name))
        bus.registerService(Name + QStringLiteral(".instance") + QString::number(getpid()));
    connected_ = true;
    // The starting values count as sent, so the first Changed carries only what differs from them.
    sent_ = PlayerProperties();
}

QDBusObjectPath Mpris::TrackId() const
{
    // The id comes from the place in the list, not from the path: entry 0 ends in "/entry/1", and
    // a file listed twice has two ids.
    const int current = window_.list().current();
    return QDBusObjectPath(current < 0 ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                                       : QStringLiteral("/org/sonvale/winplay3/entry/%1").arg(current + 1));
}

// The properties whose changes are signalled; Position is asked for, and moves by Seeked.
QVariantMap Mpris::PlayerProperties() const
{
    const PlayList& list = window_.list();
    const int current = list.current();
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackId())}};
    if (current >= 0) {
        // MPRIS counts in microseconds: 2000 ms goes out as 2000000. An unknown length is left out
        // instead of being sent as a negative one.
        if (list.duration(current) >= 0)
            metadata.insert(QStringLiteral("mpris:length"), qlonglong(list.duration(current) * 1000));
        const std::string& path = list.path(current);
        metadata.insert(QStringLiteral("xesam:title"), QString::fromUtf8(list.trackTitle(current)));
        QStringList artists;
        for (const std::string& artist : list.artists(current))
            artists << QString::fromUtf8(artist);
        if (!artists.isEmpty())
            metadata.insert(QStringLiteral("xesam:artist"), artists);
        if (!list.album(current).empty())
            metadata.insert(QStringLiteral("xesam:album"), QString::fromUtf8(list.album(current)));
        metadata.insert(QStringLiteral("xesam:url"),
                        QUrl::fromLocalFile(QString::fromUtf8(path)).toString(QUrl::FullyEncoded));
    }
    // The window's status value is the index here, so the order of these names is bound to the
    // order of that enum.
    static const char* const statuses[] = {"Playing", "Paused", "Stopped"};
    // CanPlay holds without a current entry as long as some entry is playable, because Play then
    // starts the list from the first such entry.
    return {
        {QStringLiteral("PlaybackStatus"), QString::fromLatin1(statuses[int(window_.status())])},
        {QStringLiteral("Metadata"), metadata},
        {QStringLiteral("CanGoNext"), window_.canGoNext()},
        {QStringLiteral("CanGoPrevious"), window_.canGoPrevious()},
        {QStringLiteral("CanPlay"), current >= 0 || list.NextPlayable(-1) >= 0},
        {QStringLiteral("CanPause"), current >= 0},
        {QStringLiteral("CanSeek"), current >= 0},
        {QStringLiteral("Volume"), window_.volume()},
    };
}

void Mpris::Changed()
{
    if (!connected_)
        return;
    const QVariantMap now = PlayerProperties();
    QVariantMap changed;
    for (auto property = now.begin(); property != now.end(); ++property)
        if (sent_.value(property.key()) != property.value())
            changed.insert(property.key(), property.value());
    sent_ = now;
    if (!changed.isEmpty())
        SendChanged(changed);
}

// Seeked is the signal MPRIS names for a jump; PropertiesChanged with the new Position as well,
// for listeners that watch the properties alone.
void Mpris::Seeked(int64_t milliseconds)
{
    if (!connected_)
        return;
    const qlonglong microseconds = milliseconds * 1000;
    // Emitting the adaptor's signal is what puts Seeked on the bus, as the object was registered
    // with its adaptors.
    emit findChild<MprisPlayer*>()->Seeked(microseconds);
    SendChanged({{QStringLiteral("Position"), microseconds}});
}

void Mpris::SendChanged(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface, the new values and the names of properties changed
    // without a value; the last list is empty because each change carries its value.
    signal << PlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

void MprisRoot::Raise()
{
    mpris_.window().raise();
    mpris_.window().activateWindow();
}

// Closes the window as its Escape key does, instead of ending the application outright.
void MprisRoot::Quit() { mpris_.window().close(); }

qlonglong MprisPlayer::position() const
{
    const int64_t position = mpris_.window().position();
    // A position not known is reported as 0, as -1 would read as a time before the start.
    return position < 0 ? 0 : position * 1000;
}

void MprisPlayer::setVolume(double volume) { mpris_.window().setVolume(volume); }

void MprisPlayer::Play() { mpris_.window().Play(); }
void MprisPlayer::Pause() { mpris_.window().Pause(); }
void MprisPlayer::PlayPause() { mpris_.window().PlayPause(); }
void MprisPlayer::Stop() { mpris_.window().Stop(); }
void MprisPlayer::Next() { mpris_.window().Next(); }
void MprisPlayer::Previous() { mpris_.window().Previous(); }
// The offset is signed and in microseconds: -5000000 becomes -5000, five seconds back.
void MprisPlayer::Seek(qlonglong offset) { mpris_.window().SeekBy(offset / 1000); }

// Only for the current entry: a stale track id or a position past its end is ignored, as MPRIS
// asks.
void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    const PlayList& list = mpris_.window().list();
    const int current = list.current();
    // With a length of 2000 ms, 2000000 is accepted and 2000001 ignored; an unknown length sets no
    // upper limit.
    if (current < 0 || trackId != mpris_.TrackId() || position < 0 ||
        (list.duration(current) >= 0 && position > list.duration(current) * 1000))
        return;
    mpris_.window().SeekTo(position / 1000);
}
