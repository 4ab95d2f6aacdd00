#include "platform/gstsinks/GstPlaybin.h"

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {
constexpr GstClockTime StopTimeout = 2 * GST_SECOND;
constexpr auto TeardownWait = std::chrono::seconds(1);
} // namespace

// Shared by the playbin, its bus's handler on the streaming threads and the calls queued for
// the loop's thread, so none of them outlives what it reads.
struct Playbin::Bus {
    ToLoop toLoop;
    Handler onPosted;
    Handler onPlayed;
    std::mutex mutex;
    // Counts the retirements; a message carries the count it was posted under.
    unsigned retired = 0;
    bool playing = false;
    bool closed = false;

    Bus(ToLoop toLoop, Handler onPosted, Handler onPlayed)
        : toLoop(std::move(toLoop)), onPosted(std::move(onPosted)), onPlayed(std::move(onPlayed))
    {
    }
};

Playbin::Playbin(ToLoop toLoop, Handler onPosted, Handler onPlayed)
    : bus_(std::make_shared<Bus>(std::move(toLoop), std::move(onPosted), std::move(onPlayed))),
      playbin_(gst_element_factory_make("playbin", nullptr))
{
    if (!playbin_)
        throw std::runtime_error("GStreamer has no playbin");
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, OnMessage, new std::shared_ptr<Bus>(bus_),
                             [](gpointer data) { delete static_cast<std::shared_ptr<Bus>*>(data); });
    gst_object_unref(bus);
}

// A teardown that takes longer than the wait goes on alone: the pipeline is stuck.
Playbin::~Playbin()
{
    Retire(true);
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> tornDown = done->get_future();
    std::thread([playbin = playbin_, done] {
        gst_element_set_state(playbin, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(playbin);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(playbin);
        done->set_value();
    }).detach();
    tornDown.wait_for(TeardownWait);
}

void Playbin::Open(const char* uri)
{
    gst_element_set_state(playbin_, GST_STATE_NULL);
    Retire();
    g_object_set(playbin_, "uri", uri, nullptr);
}

GstStateChangeReturn Playbin::Play()
{
    MarkPlaying();
    return gst_element_set_state(playbin_, GST_STATE_PLAYING);
}

void Playbin::Conclude(GstMessage* outcome)
{
    // A pipeline back in NULL has its bus flushing, which drops what it is given.
    GstState state = GST_STATE_NULL;
    gst_element_get_state(playbin_, &state, nullptr, 0);
    if (state == GST_STATE_NULL)
        gst_element_set_state(playbin_, GST_STATE_READY);
    MarkPlaying();
    gst_element_post_message(playbin_, outcome);
}

void Playbin::MarkPlaying()
{
    std::lock_guard lock(bus_->mutex);
    bus_->playing = true;
}

// What the halted play posted is retired, and what a paused pipeline's threads post until the
// next play is dropped as it is posted.
void Playbin::Stop(GstState state)
{
    gst_element_set_state(playbin_, state);
    gst_element_get_state(playbin_, nullptr, nullptr, StopTimeout);
    Retire();
}

void Playbin::Retire(bool closing)
{
    std::lock_guard lock(bus_->mutex);
    ++bus_->retired;
    bus_->playing = false;
    bus_->closed = bus_->closed || closing;
}

GstBusSyncReply Playbin::OnMessage(GstBus*, GstMessage* message, gpointer data)
{
    const std::shared_ptr<Bus>& bus = *static_cast<std::shared_ptr<Bus>*>(data);
    std::lock_guard lock(bus->mutex);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (!bus->closed && bus->onPosted)
        bus->onPosted(message);
    if (!bus->closed && bus->playing && (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR)) {
        std::shared_ptr<GstMessage> held(gst_message_ref(message), gst_message_unref);
        bus->toLoop([bus, held, play = bus->retired] { Deliver(bus, held.get(), play); });
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// On the loop's thread, as every retirement is: nothing retires the play between the check and
// the call.
void Playbin::Deliver(const std::shared_ptr<Bus>& bus, GstMessage* message, unsigned play)
{
    {
        std::lock_guard lock(bus->mutex);
        if (bus->closed || !bus->playing || bus->retired != play)
            return;
    }
    bus->onPlayed(message);
}
