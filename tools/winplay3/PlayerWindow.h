#pragma once
// The player's window: the entries with the current one marked, play/pause, stop, previous,
// next, a position slider and the time. It plays the entries in order and skips, marked with
// the reason, each one that cannot be played. Each step is also said on standard output.

#include "tools/winplay3/AudioPlayer.h"
#include "tools/winplay3/PlayList.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

class PlayerWindow : public QWidget {
public:
    // quitAtEnd: the application ends when the last entry is done.
    PlayerWindow(PlayList list, bool quitAtEnd);

    // Starts with the first entry that can be played.
    void Start();

private:
    void PlayEntry(int index);
    void Advance();
    void EntryEnded();
    void EntryFailed(const std::string& reason);
    void EndOfList();
    void PlayPauseClick();
    void StopClick();
    void PreviousClick();
    void NextClick();
    void ShowEntry(int index);
    void ShowTime();

    PlayList list_;
    bool quitAtEnd_;
    AudioPlayer player_;
    QListWidget entries_;
    QPushButton playPause_;
    QPushButton stop_;
    QPushButton previous_;
    QPushButton next_;
    QSlider position_;
    QLabel time_;
    QTimer clock_;
};
