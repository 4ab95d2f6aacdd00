#include "platform/gstsinks/GstPlaybin.h"

GstElement* MakePlaybin(GstBusSyncHandler handler, gpointer data)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return nullptr;
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, handler, data, nullptr);
    gst_object_unref(bus);
    return playbin;
}

void ReleasePlaybin(GstElement* playbin)
{
    gst_element_set_state(playbin, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(playbin);
}
