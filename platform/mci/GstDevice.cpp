#include "platform/mci/GstDevice.h"

#include "platform/gstsinks/GstPlaybin.h"
#include "platform/gstsinks/GstSinks.h"
#include "platform/gstsinks/MediaFile.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <malloc.h>
#include <mutex>
#include <optional>

namespace {

const char* const SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The decoder's default gain of 0.2 is quiet: a piano chord of four notes at velocity 100 peaks
// at -24.5 dBFS with it, and at -4.5 dBFS with 2.0, near the level of a WAVE file.
constexpr double MidiGain = 2.0;

void InitialiseGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The MIDI decoder's synthesizer loads each soundfont on a team of OpenMP threads, one a
        // processor, that lives as long as the thread that asked for it: a pipeline's streaming
        // thread, which GLib keeps for the next pipeline when it is done. So that the teams go
        // with their pipelines, a streaming thread ends when its work does.
        g_thread_pool_set_max_unused_threads(0);
        // Each new thread may take a heap arena of its own, up to eight a processor, and what
        // the pipelines free stays in the arena it came from: with threads that come and go, the
        // process grew by some 18 MB for every 200 files opened. Two arenas keep that in check.
        mallopt(M_ARENA_MAX, 2);
        gst_init(nullptr, nullptr);
        gst_pb_utils_init();
    });
}

// Only a regular file that can be read, and whole when it holds MIDI, is handed to the pipeline.
void CheckFile(const std::string& fileName)
{
    switch (const MediaFileFault fault = CheckMediaFile(fileName)) {
    case MediaFileFault::None: return;
    case MediaFileFault::NotFound: throw EMciOpenError(TMciError::FileNotFound);
    case MediaFileFault::NotReadable: throw EMciOpenError(TMciError::FileNotReadable);
    case MediaFileFault::DamagedMidi: throw EMciOpenError(TMciError::FileNotUnderstood);
    default: throw EMciOpenError(TMciError::NotAFile, KindOfSpecialFile(fault));
    }
}

void SetUpElement(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && g_str_equal(gst_plugin_feature_get_name(factory), "fluiddec"))
        g_object_set(element, "soundfont", SoundFont, "synth-gain", MidiGain, nullptr);
}

using TFlag = std::shared_ptr<std::atomic<bool>>;

GstPadProbeReturn OnBuffer(GstPad*, GstPadProbeInfo*, gpointer flag)
{
    (*static_cast<TFlag*>(flag))->store(true);
    return GST_PAD_PROBE_REMOVE;
}

// The probe holds the flag: a pipeline torn down after its device may still bring a buffer.
void WatchBuffers(GstElement* sink, const TFlag& flag)
{
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    if (!pad)
        return;
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), OnBuffer,
                      new TFlag(flag), [](gpointer held) { delete static_cast<TFlag*>(held); });
    gst_object_unref(pad);
}

bool IsInside(GstObject* object, GstElement* bin)
{
    for (; object; object = GST_OBJECT_PARENT(object))
        if (object == GST_OBJECT(bin))
            return true;
    return false;
}

class TGstDevice final : public TMediaDevice {
public:
    explicit TGstDevice(Playbin::ToLoop toLoop);

    // Throws EMciOpenError when the file does not preroll in time.
    void Open(const std::string& fileName, TMciDeviceType type);
    TMciError Play() override;
    void Stop() override;
    int64_t Position() const override;
    int64_t Length() const override;

private:
    GstElement* pipeline() const { return playbin_.element(); }
    void BuildPipeline(const std::string& fileName, TMciDeviceType type);
    TMciError Preroll();
    TMciError Prerolled(TMciDeviceType type);
    TMciError ErrorOf(GstMessage* message);
    void Posted(GstMessage* message);
    void Reported(TMciError outcome);
    void Missing(GstMessage* message);
    void Played(GstMessage* message);

    GstElement* audioSink_ = nullptr;
    // Null when the file is played without a display.
    GstElement* videoSink_ = nullptr;
    const TFlag gotBuffer_ = std::make_shared<std::atomic<bool>>(false);
    bool atEnd_ = false;

    std::mutex mutex_;
    std::condition_variable reported_;
    bool opening_ = true;
    std::optional<TMciError> outcome_;
    std::string missing_;

    // Last: closed first, so no message reaches the members above once they are gone.
    Playbin playbin_;
};

TGstDevice::TGstDevice(Playbin::ToLoop toLoop)
try : playbin_(
    std::move(toLoop), [this](GstMessage* message) { Posted(message); },
    [this](GstMessage* message) { Played(message); }) {
} catch (const std::runtime_error&) {
    throw EMciOpenError(TMciError::DecoderMissing, "playbin");
}

void TGstDevice::Open(const std::string& fileName, TMciDeviceType type)
{
    CheckFile(fileName);
    BuildPipeline(fileName, type);
    TMciError outcome = Preroll();
    if (outcome == TMciError::None)
        outcome = Prerolled(type);
    std::lock_guard lock(mutex_);
    opening_ = false;
    if (outcome != TMciError::None && !missing_.empty())
        outcome = TMciError::DecoderMissing;
    if (outcome != TMciError::None)
        throw EMciOpenError(outcome, missing_);
}

void TGstDevice::BuildPipeline(const std::string& fileName, TMciDeviceType type)
{
    gchar* uri = gst_filename_to_uri(fileName.c_str(), nullptr);
    playbin_.Open(uri);
    g_free(uri);
    audioSink_ = MakeAudioSink();
    if (!audioSink_)
        throw EMciOpenError(TMciError::NoAudioOutput);
    g_object_set(pipeline(), "audio-sink", audioSink_, nullptr);
    WatchBuffers(audioSink_, gotBuffer_);
    if (HasVideo(type)) {
        // Without a display the file still prerolls, so its streams tell whether it needed one.
        videoSink_ = MakeVideoSink();
        g_object_set(pipeline(), "video-sink", videoSink_ ? videoSink_ : gst_element_factory_make("fakesink", nullptr),
                     nullptr);
        if (videoSink_)
            WatchBuffers(videoSink_, gotBuffer_);
    } else {
        g_object_set(pipeline(), "flags", PlaybinAudioOnly, nullptr);
    }
    g_signal_connect(pipeline(), "element-setup", G_CALLBACK(SetUpElement), nullptr);
}

TMciError TGstDevice::Preroll()
{
    const GstStateChangeReturn change = gst_element_set_state(pipeline(), GST_STATE_PAUSED);
    std::unique_lock lock(mutex_);
    if (change == GST_STATE_CHANGE_FAILURE && !outcome_)
        return TMciError::FileNotUnderstood;
    if (!reported_.wait_for(lock, PlaybinReadyBound, [this] { return outcome_.has_value(); }))
        return TMciError::NotReady;
    return *outcome_;
}

// What a pipeline that reached its first frame can still lack.
TMciError TGstDevice::Prerolled(TMciDeviceType type)
{
    if (!*gotBuffer_)
        return TMciError::FileNotUnderstood;
    if (IsSilentFallback(audioSink_))
        return TMciError::NoAudioOutput;
    gint videoStreams = 0;
    g_object_get(pipeline(), "n-video", &videoStreams, nullptr);
    if (HasVideo(type) && !videoSink_ && videoStreams > 0)
        return TMciError::NoVideoOutput;
    return TMciError::None;
}

TMciError TGstDevice::Play()
{
    // A pipeline at its end posts no second end, so the play's end is said in its place.
    if (atEnd_)
        playbin_.Conclude(gst_message_new_eos(GST_OBJECT(pipeline())));
    else if (playbin_.Play() == GST_STATE_CHANGE_FAILURE)
        return TMciError::CannotPlay;
    return TMciError::None;
}

void TGstDevice::Stop() { playbin_.Stop(GST_STATE_PAUSED); }

int64_t TGstDevice::Position() const
{
    gint64 nanoseconds = -1;
    return gst_element_query_position(pipeline(), GST_FORMAT_TIME, &nanoseconds) ? nanoseconds / GST_MSECOND : -1;
}

int64_t TGstDevice::Length() const
{
    gint64 nanoseconds = -1;
    return gst_element_query_duration(pipeline(), GST_FORMAT_TIME, &nanoseconds) ? nanoseconds / GST_MSECOND : -1;
}

// On whichever thread posts the message, while the open waits for its outcome.
void TGstDevice::Posted(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline()))
            Reported(TMciError::None);
        break;
    case GST_MESSAGE_ERROR: Reported(ErrorOf(message)); break;
    case GST_MESSAGE_ELEMENT: Missing(message); break;
    default: break;
    }
}

TMciError TGstDevice::ErrorOf(GstMessage* message)
{
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    TMciError code = TMciError::FileNotUnderstood;
    if (error->domain == GST_RESOURCE_ERROR && IsInside(GST_MESSAGE_SRC(message), audioSink_))
        code = TMciError::NoAudioOutput;
    if (error->domain == GST_RESOURCE_ERROR && videoSink_ && IsInside(GST_MESSAGE_SRC(message), videoSink_))
        code = TMciError::NoVideoOutput;
    g_error_free(error);
    return code;
}

void TGstDevice::Reported(TMciError outcome)
{
    std::lock_guard lock(mutex_);
    if (opening_ && !outcome_)
        outcome_ = outcome;
    reported_.notify_all();
}

void TGstDevice::Missing(GstMessage* message)
{
    if (!gst_is_missing_plugin_message(message))
        return;
    gchar* description = gst_missing_plugin_message_get_description(message);
    std::lock_guard lock(mutex_);
    missing_ += (missing_.empty() ? "" : ", ") + std::string(description);
    g_free(description);
}

// On the loop's thread: the end or the breakdown of the current play.
void TGstDevice::Played(GstMessage* message)
{
    const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    atEnd_ = !failed;
    if (OnEnd)
        OnEnd(failed);
}

std::unique_ptr<TMediaDevice> OpenGstDevice(const std::string& fileName, TMciDeviceType type, Playbin::ToLoop toLoop)
{
    InitialiseGstreamer();
    auto device = std::make_unique<TGstDevice>(std::move(toLoop));
    device->Open(fileName, type);
    return device;
}

} // namespace

extern "C" TOpenGstDevice* const SonvaleOpenGstDevice = &OpenGstDevice;
