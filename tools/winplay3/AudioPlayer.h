#pragma once
// Plays one file at a time through a GStreamer playbin, audio only. Bus messages reach the
// event loop's thread as queued calls, so the callbacks run there.

#include <QObject>

#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class AudioPlayer : public QObject {
public:
    // The audio sink is SONVALE_AUDIO_SINK (a bin description) when set.
    AudioPlayer();
    ~AudioPlayer() override;

    void Open(const std::string& path);
    void Play();
    void Pause();
    // Back to the start of the file, halted.
    void Stop();
    bool playing() const { return playing_; }

    // Milliseconds; -1 when not known.
    int64_t position() const;
    int64_t duration() const;
    void Seek(int64_t milliseconds);

    std::function<void()> OnEnd;
    std::function<void(const std::string& reason)> OnError;

private:
    static GstBusSyncReply Forward(GstBus* bus, GstMessage* message, gpointer self);
    void Handle(GstMessage* message, unsigned generation);

    GstElement* playbin_;
    // Counts the opened files, so a message about an earlier one is dropped. Read on the
    // streaming threads.
    std::atomic<unsigned> generation_ = 0;
    bool opened_ = false;
    bool playing_ = false;
};
