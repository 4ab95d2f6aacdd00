#pragma once
// A playbin whose bus messages reach a handler only for the open and the play they belong to,
// for the media devices and our player alike. Every open, stop and close retires the messages
// posted until then: a second error GStreamer posts for a failed open, or the end of a play that
// was stopped, is dropped however late the loop's thread comes to it.

#include <gst/gst.h>

#include <chrono>
#include <functional>
#include <memory>

// How long an opened file may take to get ready to play before it counts as one that cannot be
// played: a file a decoder chokes on never gets ready, and the user waits no longer for it.
inline constexpr std::chrono::milliseconds PlaybinReadyBound{8000};

// playbin's flags: audio, and volume in software.
inline constexpr int PlaybinAudioOnly = 0x02 | 0x10;

class Playbin {
public:
    // Hands a call to the event loop's thread.
    using ToLoop = std::function<void(std::function<void()>)>;
    using Handler = std::function<void(GstMessage*)>;

    // onPosted runs on the posting thread, under the bus's lock, for every message of the
    // current open, and may not call the playbin; onPlayed runs on the loop's thread for each
    // end of stream and error of the current play. Throws std::runtime_error when GStreamer has
    // no playbin.
    Playbin(ToLoop toLoop, Handler onPosted, Handler onPlayed);
    // Retires every message and tears the pipeline down on a thread of its own, waiting for it
    // at most a second, so a pipeline stuck in a decoder never holds up the loop's thread longer.
    ~Playbin();
    Playbin(const Playbin&) = delete;
    Playbin& operator=(const Playbin&) = delete;

    GstElement* element() const { return playbin_; }

    // Halts what played before and sets the file; null for none.
    void Open(const char* uri);
    // Its end and its errors reach onPlayed from now until the next open, stop or close.
    GstStateChangeReturn Play();
    // A play whose outcome is known without the pipeline (a file refused unopened, a play from
    // the end): the message, an end of stream or an error that it takes, is the play's own.
    void Conclude(GstMessage* outcome);
    // Halts in the state (paused: where it is; ready: back at the start), waiting a bounded time.
    void Stop(GstState state);

private:
    struct Bus;
    static GstBusSyncReply OnMessage(GstBus* bus, GstMessage* message, gpointer data);
    static void Deliver(const std::shared_ptr<Bus>& bus, GstMessage* message, unsigned play);
    void Retire(bool closing = false);
    void MarkPlaying();

    std::shared_ptr<Bus> bus_;
    GstElement* playbin_;
};
