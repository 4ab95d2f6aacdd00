/*
 * Drives one playbin through its states and brings its end and error messages from GStreamer's
 * threads to the object's own thread. Forward queues a message together with the generation
 * current when it was posted, and Handle drops it if Open or Stop has moved the generation on
 * since. Open must succeed before Play does anything.
 */
#include "tools/winplay3/AudioPlayer.h"

#include "platform/gstsinks/GstPlaybin.h"
#include "platform/gstsinks/GstSinks.h"

#include <stdexcept>

namespace {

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

// The sink is made first: a description that does not parse then leaves nothing to release.
GstElement* MakeAudioPlaybin(GstBusSyncHandler handler, gpointer data)
{
    gst_init(nullptr, nullptr);
    GstElement* sink = AudioSink();
    GstElement* playbin = MakePlaybin(handler, data);
    if (!playbin) {
        // A new sink has a floating reference; ref_sink claims it, so the unref frees the sink. On
        // success the playbin takes it over instead.
        gst_object_unref(gst_object_ref_sink(sink));
        throw std::runtime_error("GStreamer has no playbin");
    }
    g_object_set(playbin, "flags", PlaybinAudioOnly, "audio-sink", sink, nullptr);
    return playbin;
}

} // namespace

AudioPlayer::AudioPlayer() : playbin_(MakeAudioPlaybin(&AudioPlayer::Forward, this)) {}

AudioPlayer::~AudioPlayer() { ReleasePlaybin(playbin_); }

// Runs on whichever thread posted the message, so it touches no player state beyond reading the
// generation.
GstBusSyncReply AudioPlayer::Forward(GstBus*, GstMessage* message, gpointer self)
{
    auto* player = static_cast<AudioPlayer*>(self);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
        const unsigned generation = player->generation_;
        // This extra reference keeps the message alive in the queue until Handle releases it; the
        // unref below gives up the handler's own.
        gst_message_ref(message);
        QMetaObject::invokeMethod(
            player, [player, message, generation] { player->Handle(message, generation); }, Qt::QueuedConnection);
    }
    // A sync handler that drops a message owns it; kept, it would hold its element, and so every
    // pipeline a track built, for good.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void AudioPlayer::Handle(GstMessage* message, unsigned generation)
{
    const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    // The text is copied out before the message is released.
    const std::string reason = failed ? ErrorText(message) : "";
    gst_message_unref(message);
    // If an error is posted in generation 4 and Stop runs before delivery, generation_ is 5 and
    // the error is dropped.
    if (generation != generation_)
        return;
    // Stopping comes before the callbacks, so a callback may open and play the next file without
    // having it halted on return.
    Stop();
    if (failed && OnError)
        OnError(reason);
    if (!failed && OnEnd)
        OnEnd();
}

void AudioPlayer::Open(const std::string& path)
{
    // The old pipeline is shut down before the generation moves on, so what it posts while closing
    // still counts as old.
    gst_element_set_state(playbin_, GST_STATE_NULL);
    ++generation_;
    playing_ = false;
    opened_ = false;
    GError* error = nullptr;
    gchar* uri = path.empty() ? nullptr : gst_filename_to_uri(path.c_str(), &error);
    g_clear_error(&error);
    if (!uri) {
        // No pipeline is started, so no bus message will say so.
        QMetaObject::invokeMethod(
            this, [this, generation = generation_.load()] {
                if (generation == generation_ && OnError)
                    OnError("not a file name");
            },
            Qt::QueuedConnection);
        return;
    }
    g_object_set(playbin_, "uri", uri, nullptr);
    g_free(uri);
    opened_ = true;
}

void AudioPlayer::Play()
{
    if (!opened_)
        return;
    playing_ = true;
    gst_element_set_state(playbin_, GST_STATE_PLAYING);
}

void AudioPlayer::Pause()
{
    playing_ = false;
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
}

void AudioPlayer::Stop()
{
    // What the stopped play still posts (a second error after the first) is no longer news.
    ++generation_;
    playing_ = false;
    // READY gives up the stream position but keeps the uri, so the next Play starts from the
    // beginning without another Open.
    gst_element_set_state(playbin_, GST_STATE_READY);
}

int64_t AudioPlayer::position() const
{
    gint64 nanoseconds = -1;
    // GST_MSECOND is 1,000,000 nanoseconds, so 2,500,000,000 gives 2500.
    return gst_element_query_position(playbin_, GST_FORMAT_TIME, &nanoseconds) ? nanoseconds / GST_MSECOND : -1;
}

int64_t AudioPlayer::duration() const
{
    gint64 nanoseconds = -1;
    return gst_element_query_duration(playbin_, GST_FORMAT_TIME, &nanoseconds) ? nanoseconds / GST_MSECOND : -1;
}

void AudioPlayer::Seek(int64_t milliseconds)
{
    // The flush discards sound already buffered, so the jump is heard at once. KEY_UNIT may land
    // on a nearby key unit rather than the exact time asked for.
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            milliseconds * GST_MSECOND);
}
