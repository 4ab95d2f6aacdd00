#include "platform/mci/GstDevice.h"

#include "platform/gstsinks/GstPlaybin.h"
#include "platform/gstsinks/GstSinks.h"
#include "platform/vcl/Application.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto OpenTimeout = 8s;
constexpr GstClockTime StopTimeout = 2 * GST_SECOND;
const char* const SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The decoder's default gain of 0.2 is quiet: a piano chord of four notes at velocity 100 peaks
// at -24.5 dBFS with it, and at -4.5 dBFS with 2.0, near the level of a WAVE file.
constexpr double MidiGain = 2.0;

void InitialiseGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        gst_pb_utils_init();
    });
}

// Only a regular file that can be read is handed to the pipeline, so nothing blocks on a FIFO.
void CheckReadable(const std::string& fileName)
{
    const int file = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw EMciOpenError(TMciError::FileNotFound);
        if (errno == EACCES || errno == EPERM)
            throw EMciOpenError(TMciError::FileNotReadable);
        throw EMciOpenError(TMciError::FileNotUnderstood);
    }
    struct stat status {};
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    ::close(file);
    if (!regular)
        throw EMciOpenError(TMciError::FileNotUnderstood);
}

void SetUpElement(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && g_str_equal(gst_plugin_feature_get_name(factory), "fluiddec"))
        g_object_set(element, "soundfont", SoundFont, "synth-gain", MidiGain, nullptr);
}

GstPadProbeReturn OnBuffer(GstPad*, GstPadProbeInfo*, gpointer flag)
{
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return GST_PAD_PROBE_REMOVE;
}

void WatchBuffers(GstElement* sink, std::atomic<bool>* flag)
{
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    if (!pad)
        return;
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      OnBuffer, flag, nullptr);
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
    TGstDevice();
    ~TGstDevice() override;
    TGstDevice(const TGstDevice&) = delete;
    TGstDevice& operator=(const TGstDevice&) = delete;

    // Throws EMciOpenError when the file does not preroll.
    void Open(const std::string& fileName, TMciDeviceType type);
    TMciError Play() override;
    void Stop() override;

private:
    static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer device);
    void BuildPipeline(const std::string& fileName, TMciDeviceType type);
    TMciError Preroll();
    TMciError ErrorOf(GstMessage* message);
    void Reported(TMciError outcome);
    void Missing(GstMessage* message);
    void PostEnd(bool failed);

    GstElement* pipeline_;
    GstElement* audioSink_ = nullptr;
    std::atomic<bool> gotBuffer_{false};
    bool atEnd_ = false;

    std::mutex mutex_;
    std::condition_variable reported_;
    bool opening_ = true;
    std::optional<TMciError> outcome_;
    std::string missing_;

    // Ends posted from the streaming threads hold it weakly, so none reaches a released device.
    std::shared_ptr<TGstDevice*> self_;
    const std::weak_ptr<TGstDevice*> weakSelf_;
};

TGstDevice::TGstDevice()
    : pipeline_(MakePlaybin(OnBusMessage, this)), self_(std::make_shared<TGstDevice*>(this)), weakSelf_(self_)
{
    if (!pipeline_)
        throw EMciOpenError(TMciError::DecoderMissing, "playbin");
}

TGstDevice::~TGstDevice() { ReleasePlaybin(pipeline_); }

void TGstDevice::Open(const std::string& fileName, TMciDeviceType type)
{
    CheckReadable(fileName);
    BuildPipeline(fileName, type);
    TMciError outcome = Preroll();
    if (outcome == TMciError::None && !gotBuffer_)
        outcome = TMciError::FileNotUnderstood;
    if (outcome == TMciError::None && IsSilentFallback(audioSink_))
        outcome = TMciError::NoAudioOutput;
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
    g_object_set(pipeline_, "uri", uri, nullptr);
    g_free(uri);
    audioSink_ = MakeAudioSink();
    if (!audioSink_)
        throw EMciOpenError(TMciError::NoAudioOutput);
    g_object_set(pipeline_, "audio-sink", audioSink_, nullptr);
    WatchBuffers(audioSink_, &gotBuffer_);
    if (HasVideo(type)) {
        if (GstElement* videoSink = MakeVideoSink()) {
            g_object_set(pipeline_, "video-sink", videoSink, nullptr);
            WatchBuffers(videoSink, &gotBuffer_);
        }
    } else {
        g_object_set(pipeline_, "flags", PlaybinAudioOnly, nullptr);
    }
    g_signal_connect(pipeline_, "element-setup", G_CALLBACK(SetUpElement), nullptr);
}

TMciError TGstDevice::Preroll()
{
    const GstStateChangeReturn change = gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    std::unique_lock lock(mutex_);
    if (change == GST_STATE_CHANGE_FAILURE && !outcome_)
        return TMciError::FileNotUnderstood;
    if (!reported_.wait_for(lock, OpenTimeout, [this] { return outcome_.has_value(); }))
        return TMciError::NotReady;
    return *outcome_;
}

TMciError TGstDevice::Play()
{
    if (atEnd_) {
        PostEnd(false);
        return TMciError::None;
    }
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return TMciError::CannotPlay;
    return TMciError::None;
}

void TGstDevice::Stop()
{
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    gst_element_get_state(pipeline_, nullptr, nullptr, StopTimeout);
}

// Runs on whichever thread posts the message; what the loop's thread needs is posted to it.
GstBusSyncReply TGstDevice::OnBusMessage(GstBus*, GstMessage* message, gpointer device)
{
    auto* self = static_cast<TGstDevice*>(device);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(self->pipeline_))
            self->Reported(TMciError::None);
        break;
    case GST_MESSAGE_ERROR: self->Reported(self->ErrorOf(message)); break;
    case GST_MESSAGE_EOS: self->PostEnd(false); break;
    case GST_MESSAGE_ELEMENT: self->Missing(message); break;
    default: break;
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

TMciError TGstDevice::ErrorOf(GstMessage* message)
{
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    TMciError code = TMciError::FileNotUnderstood;
    if (error->domain == GST_RESOURCE_ERROR && IsInside(GST_MESSAGE_SRC(message), audioSink_))
        code = TMciError::NoAudioOutput;
    g_error_free(error);
    return code;
}

void TGstDevice::Reported(TMciError outcome)
{
    std::lock_guard lock(mutex_);
    if (opening_) {
        if (!outcome_)
            outcome_ = outcome;
        reported_.notify_all();
    } else if (outcome != TMciError::None) {
        PostEnd(true);
    }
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

void TGstDevice::PostEnd(bool failed)
{
    Application->PostMessage([device = weakSelf_, failed] {
        const auto self = device.lock();
        if (!self)
            return;
        (*self)->atEnd_ = !failed;
        if ((*self)->OnEnd)
            (*self)->OnEnd(failed);
    });
}

std::unique_ptr<TMediaDevice> OpenGstDevice(const std::string& fileName, TMciDeviceType type)
{
    InitialiseGstreamer();
    auto device = std::make_unique<TGstDevice>();
    device->Open(fileName, type);
    return device;
}

} // namespace

extern "C" TOpenGstDevice* const SonvaleOpenGstDevice = &OpenGstDevice;
