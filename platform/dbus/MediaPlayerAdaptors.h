/*
 * Two Qt D-Bus adaptors turn property reads and method calls from the session bus into calls on
 * one TMediaPlayerObject, which both hold by reference. Answers that never change are given inline
 * here, while the rest are worked out from that object's fields at the moment of the call. The
 * capability flags and the slots must agree: raising, quitting, seeking and going back are
 * announced as impossible, and their slots do nothing.
 */
#pragma once
// The two MPRIS interfaces of TMediaPlayerService's bus object. Properties are read from the
// service's state as it is now; methods fire the service's events.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class TMediaPlayerObject;

class TMediaPlayerRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit TMediaPlayerRoot(TMediaPlayerObject& object);
    // A Q_PROPERTY needs a member function to read it, so this one getter serves each capability
    // that is refused.
    bool no() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    // What the media devices play: MIDI, WAVE and AVI.
    QStringList supportedMimeTypes() const
    {
        return {QStringLiteral("audio/midi"), QStringLiteral("audio/x-wav"), QStringLiteral("audio/wav"),
                QStringLiteral("video/x-msvideo")};
    }

public slots:
    // The interface requires both methods even where CanRaise and CanQuit are false, so a call is
    // answered normally and has no effect.
    void Raise() {}
    void Quit() {}

private:
    TMediaPlayerObject& object_;
};

class TMediaPlayerControls : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ no)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)

public:
    explicit TMediaPlayerControls(TMediaPlayerObject& object);
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong position() const;
    // Also read as MinimumRate and MaximumRate; with all three equal, a client sees that the speed
    // cannot be changed.
    double rate() const { return 1.0; }
    bool yes() const { return true; }
    bool no() const { return false; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    // Also this adaptor's QObject parent, which deletes it, so the reference stays valid for as
    // long as calls can arrive.
    TMediaPlayerObject& object_;
};
