#pragma once
// Plays one file at a time through a GStreamer playbin, audio only. The end and the errors of
// the current play reach the event loop's thread as queued calls, so the callbacks run there;
// those of an earlier file or of a stopped play never do.

#include "platform/gstsinks/GstPlaybin.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AudioPlayer : public QObject {
public:
    // The audio sink is SONVALE_AUDIO_SINK (a bin description) when set.
    AudioPlayer();

    // A file that is not a regular one, or a damaged MIDI file, fails at once, unopened.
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

    // From 0 (silent) to 1 (as the file is), kept from file to file.
    double volume() const { return volume_; }
    void setVolume(double volume);

    std::function<void()> OnEnd;
    std::function<void(const std::string& reason)> OnError;

private:
    std::unique_ptr<Playbin> MakePlaybin();
    void Played(GstMessage* message);
    void Fail(const std::string& reason);
    void NotReadyInTime();
    GstElement* element() const { return playbin_->element(); }

    // Before the playbin, which is made with it.
    double volume_ = 1.0;
    std::unique_ptr<Playbin> playbin_;
    // A file that does not reach its first frame in time fails; its pipeline is replaced.
    QTimer readyBound_;
    std::string fault_;
    bool playing_ = false;
};
