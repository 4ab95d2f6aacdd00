#pragma once
// The player's window: the entries (title and duration, the current one marked), play/pause,
// stop, previous, next, a position bar and the time, a volume bar, and a Play menu naming each
// key. It plays
// the entries in order and skips, marked with the reason, each one that cannot be played. Each
// step is also said on standard output. The desktop's media controls drive it through the same
// public functions as its keys.

#include "tools/winplay3/AudioPlayer.h"
#include "tools/winplay3/EntryModel.h"
#include "tools/winplay3/PlayList.h"
#include "tools/winplay3/TagReader.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <functional>

class PlayerWindow : public QWidget {
public:
    enum class Status { Playing, Paused, Stopped };

    // quitAtEnd: the application ends when the last entry is done.
    PlayerWindow(PlayList list, bool quitAtEnd);

    // Starts with the first entry that can be played.
    void Start();

    void Play();
    void Pause();
    void PlayPause();
    // Back to the start of the current entry, halted.
    void Stop();
    void Next();
    void Previous();
    // Milliseconds, within the current entry.
    void SeekBy(int64_t offset);
    void SeekTo(int64_t position);
    // From 0 (silent) to 1 (as the file is); a value outside is taken as the nearer end.
    void setVolume(double volume);
    double volume() const { return player_.volume(); }

    Status status() const { return status_; }
    const PlayList& list() const { return list_; }
    // Milliseconds; -1 when not known.
    int64_t position() const { return player_.position(); }
    bool canGoNext() const { return list_.NextPlayable(list_.current()) >= 0; }
    bool canGoPrevious() const { return list_.PreviousPlayable(list_.current()) >= 0; }

    // The status, the current entry, what is known of it, or the volume changed.
    std::function<void()> OnChanged;
    // A seek moved the position (milliseconds).
    std::function<void(int64_t position)> OnSeeked;

private:
    void Build();
    void AddAction(QAction& action, const QString& text, const QList<QKeySequence>& keys, std::function<void()> run);
    void PlayEntry(int index);
    void Advance();
    void EntryEnded();
    void EntryFailed(const std::string& reason);
    void TagsRead(int index, const Tags& tags);
    void EndOfList();
    void PlaySelected();
    void SetStatus(Status status);
    void ShowTitle();
    void ShowTime();
    void Changed();

    PlayList list_;
    bool quitAtEnd_;
    Status status_ = Status::Stopped;
    AudioPlayer player_;
    TagReader tags_;
    EntryModel model_;
    QMenuBar menu_;
    QTreeView entries_;
    QPushButton playPause_;
    QPushButton stop_;
    QPushButton previous_;
    QPushButton next_;
    QSlider position_;
    QLabel time_;
    QSlider volume_;
    QTimer clock_;
    QAction playPauseAction_, stopAction_, previousAction_, nextAction_, backAction_, forwardAction_,
        playSelectedAction_, louderAction_, quieterAction_, closeAction_;
};
