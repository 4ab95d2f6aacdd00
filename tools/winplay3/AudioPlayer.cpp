/*
 * Checks a path, plays it and reports how the play ended. Open records either a fault or a URI;
 * Play then turns the fault into an error message or starts the pipeline, with a timer on the time
 * it takes to get ready. Messages arrive in Played, which stops the player before it calls OnEnd
 * or OnError, so a callback may open and start the next file.
 */
#include "tools/winplay3/AudioPlayer.h"

#include "platform/gstsinks/GstSinks.h"
#include "platform/gstsinks/MediaFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace {

// Milliseconds a file may take to get ready: the playbins' bound, unless SONVALE_READY_BOUND_MS
// sets another time, so that the tests meet files that never get ready without waiting 8 s for
// each.
int ReadyBound()
{
    const char* set = std::getenv("SONVALE_READY_BOUND_MS");
    const int bound = int(PlaybinReadyBound.count());
    if (!set || !*set)
        return bound;
    char* end = nullptr;
    const long milliseconds = std::strtol(set, &end, 10);
    // The whole text must be a number from 1 to INT_MAX: "250" gives 250, while "8s", "0" or "-5"
    // leaves the default.
    return !*end && milliseconds > 0 && milliseconds <= INT_MAX ? int(milliseconds) : bound;
}

GstElement* AudioSink()
{
    std::string why;
    GstElement* sink = MakeAudioSink(&why);
    if (!sink)
        throw std::runtime_error(why);
    return sink;
}

std::string ErrorText(GstMessage* message)
{
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const std::string text = error ? error->message : "";
    g_clear_error(&error);
    return text;
}

std::string FaultText(MediaFileFault fault)
{
    switch (fault) {
    case MediaFileFault::None: return "";
    case MediaFileFault::NotFound: return "not found";
    case MediaFileFault::NotReadable: return "cannot be read: access is denied";
    case MediaFileFault::DamagedMidi: return "a damaged MIDI file";
    default: return std::string(KindOfSpecialFile(fault)) + ", not a file";
    }
}

} // namespace

AudioPlayer::AudioPlayer() : playbin_(MakePlaybin())
{
    readyBound_.setSingleShot(true);
    readyBound_.setInterval(ReadyBound());
    connect(&readyBound_, &QTimer::timeout, this, [this] { NotReadyInTime(); });
}

std::unique_ptr<Playbin> AudioPlayer::MakePlaybin()
{
    gst_init(nullptr, nullptr);
    auto toLoop = [this](std::function<void()> call) {
        // Queued, so the call runs from this object's event loop even when it is made on another
        // thread.
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    auto playbin = std::make_unique<Playbin>(toLoop, nullptr, [this](GstMessage* message) { Played(message); });
    // A replacement playbin takes the volume in force, so a timeout does not reset it.
    g_object_set(playbin->element(), "flags", PlaybinAudioOnly, "audio-sink", AudioSink(), "volume", volume_, nullptr);
    return playbin;
}

void AudioPlayer::Played(GstMessage* message)
{
    const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    const std::string reason = failed ? ErrorText(message) : "";
    // Stopping comes before the callbacks; after them it would halt the file they have just
    // started.
    Stop();
    if (failed)
        Fail(reason);
    else if (OnEnd)
        OnEnd();
}

void AudioPlayer::Fail(const std::string& reason)
{
    if (OnError)
        OnError(reason);
}

void AudioPlayer::Open(const std::string& path)
{
    readyBound_.stop();
    playing_ = false;
    fault_ = FaultText(CheckMediaFile(path));
    // Only a file without a fault gets a URI; a failed conversion becomes a fault itself, for Play
    // to report.
    gchar* uri = fault_.empty() ? gst_filename_to_uri(path.c_str(), nullptr) : nullptr;
    if (!uri && fault_.empty())
        fault_ = "not a file name";
    playbin_->Open(uri);
    g_free(uri);
}

void AudioPlayer::Play()
{
    playing_ = true;
    // A file refused unopened fails through the bus as any other, so the same play's rules hold.
    if (!fault_.empty()) {
        GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ, fault_.c_str());
        playbin_->Conclude(gst_message_new_error(GST_OBJECT(element()), error, nullptr));
        g_error_free(error);
        return;
    }
    GstState state = GST_STATE_NULL;
    // A zero timeout reads the state without waiting. A pipeline already paused has its file
    // ready, so resuming it starts no timer.
    gst_element_get_state(element(), &state, nullptr, 0);
    if (state < GST_STATE_PAUSED)
        readyBound_.start();
    playbin_->Play();
}

void AudioPlayer::Pause()
{
    playing_ = false;
    gst_element_set_state(element(), GST_STATE_PAUSED);
}

void AudioPlayer::Stop()
{
    // Left running, the timer would fail a play that has been halted, since READY lies below
    // PAUSED.
    readyBound_.stop();
    playing_ = false;
    playbin_->Stop(GST_STATE_READY);
}

// The stuck pipeline is torn down off this thread as it is replaced, and the play fails.
void AudioPlayer::NotReadyInTime()
{
    // Nothing stops the timer when the file gets ready, so it also fires during a normal play and
    // must look at the state first.
    GstState state = GST_STATE_NULL;
    gst_element_get_state(element(), &state, nullptr, 0);
    if (state >= GST_STATE_PAUSED)
        return;
    playing_ = false;
    playbin_ = MakePlaybin();
    Fail("did not get ready in time");
}

int64_t AudioPlayer::position() const
{
    gint64 nanoseconds = -1;
    return gst_element_query_position(element(), GST_FORMAT_TIME, &nanoseconds) ? nanoseconds / GST_MSECOND : -1;
}

int64_t AudioPlayer::duration() const
{
    gint64 nanoseconds = -1;
    return gst_element_query_duration(element(), GST_FORMAT_TIME, &nanoseconds) ? nanoseconds / GST_MSECOND : -1;
}

void AudioPlayer::setVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 1.0);
    g_object_set(element(), "volume", volume_, nullptr);
}

void AudioPlayer::Seek(int64_t milliseconds)
{
    // Flushing drops what is already queued, so the jump takes effect at once; KEY_UNIT may land
    // on a nearby key frame instead of the exact time.
    gst_element_seek_simple(element(), GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            milliseconds * GST_MSECOND);
}
