#pragma once
// The player on the session bus as the desktop's media keys and sound menu expect it (MPRIS 2):
// org.mpris.MediaPlayer2.winplay3, or with ".instance<pid>" when another player holds that
// name, at /org/mpris/MediaPlayer2 with the MediaPlayer2 and MediaPlayer2.Player interfaces.
// Each method drives the window through the functions its keys use; a change the window reports
// goes out as PropertiesChanged with the properties whose values differ from the last sent.

#include "tools/winplay3/PlayerWindow.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class Mpris : public QObject {
public:
    explicit Mpris(PlayerWindow& window);

    // Takes a name on the session bus; with no bus, says so in one line on standard error.
    void Connect();
    void Changed();
    void Seeked(int64_t milliseconds);

    PlayerWindow& window() { return window_; }
    QVariantMap PlayerProperties() const;
    QDBusObjectPath TrackId() const;

private:
    void SendChanged(const QVariantMap& changed);

    PlayerWindow& window_;
    QVariantMap sent_;
    bool connected_ = false;
};

class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRoot(Mpris& mpris) : QDBusAbstractAdaptor(&mpris), mpris_(mpris) {}
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("winplay3"); }
    // The player comes with the program and has no desktop entry of its own.
    QString desktopEntry() const { return QStringLiteral("org.example.sonvale"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    // What its list may hold and it plays: MP3, and WAVE as well.
    QStringList supportedMimeTypes() const
    {
        return {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav"), QStringLiteral("audio/wav")};
    }

public slots:
    void Raise();
    void Quit();

private:
    Mpris& mpris_;
};

class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayer(Mpris& mpris) : QDBusAbstractAdaptor(&mpris), mpris_(mpris) {}
    QString playbackStatus() const { return value(QStringLiteral("PlaybackStatus")).toString(); }
    QVariantMap metadata() const { return value(QStringLiteral("Metadata")).toMap(); }
    qlonglong position() const;
    double rate() const { return 1.0; }
    double volume() const { return value(QStringLiteral("Volume")).toDouble(); }
    void setVolume(double volume);
    bool canGoNext() const { return value(QStringLiteral("CanGoNext")).toBool(); }
    bool canGoPrevious() const { return value(QStringLiteral("CanGoPrevious")).toBool(); }
    bool canPlay() const { return value(QStringLiteral("CanPlay")).toBool(); }
    bool canPause() const { return value(QStringLiteral("CanPause")).toBool(); }
    bool canSeek() const { return value(QStringLiteral("CanSeek")).toBool(); }
    bool canControl() const { return true; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    QVariant value(const QString& name) const { return mpris_.PlayerProperties().value(name); }
    Mpris& mpris_;
};
