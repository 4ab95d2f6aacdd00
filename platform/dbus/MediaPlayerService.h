#pragma once
// A player on the session bus as the desktop's media keys and sound menu expect it (MPRIS 2):
// org.mpris.MediaPlayer2.<name>, or with ".instance<pid>" when another copy holds that name, at
// /org/mpris/MediaPlayer2. It is on the bus only while it shows a file: from the first ShowTrack
// until Hide, or until it is destroyed. A method called on it fires the event of its own, on the
// loop's thread; a change it is shown goes out as PropertiesChanged. Without a session bus it
// does nothing and says nothing.

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class TPlaybackStatus { Playing, Paused, Stopped };

class TMediaPlayerObject;

class TMediaPlayerService : public TComponent {
public:
    // identity: the player's name for people; desktopEntry: its desktop file's name without
    // ".desktop".
    TMediaPlayerService(TComponent* owner, const std::string& name, const std::string& identity,
                        const std::string& desktopEntry);
    ~TMediaPlayerService() override;

    // A new file is playing: a new track, whose length (milliseconds) is -1 when not known.
    void ShowTrack(const std::string& fileName, int64_t length);
    void ShowStatus(TPlaybackStatus status);
    // Nothing plays: off the bus.
    void Hide();

    // Asked for the position in milliseconds (-1 when not known) whenever a client reads it.
    std::function<int64_t()> OnPosition;
    TNotifyEvent OnPlayPause;
    TNotifyEvent OnNext;
    TNotifyEvent OnStop;

private:
    std::unique_ptr<TMediaPlayerObject> object_;
};
