#include "platform/gstsinks/GstSinks.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* Described(const char* variable)
{
    const char* description = std::getenv(variable);
    return description && *description ? description : nullptr;
}

GstElement* ParsedSink(const char* variable, std::string* why)
{
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(Described(variable), TRUE, &error);
    if (!sink && why)
        *why = std::string(variable) + ": " + (error ? error->message : "not a bin description");
    g_clear_error(&error);
    return sink;
}

// The sinks that show a window on the session's display, in the order tried. The automatic sink
// is never asked: it may pick one that takes over the console, and crash in its library.
std::vector<const char*> DisplaySinks()
{
    if (Described("WAYLAND_DISPLAY"))
        return {"waylandsink", "glimagesink"};
    if (Described("DISPLAY"))
        return {"xvimagesink", "ximagesink"};
    return {};
}

// A sink that cannot reach the display fails its change to READY, where it opens it. One that
// opens is kept in READY, so the pipeline does not open the display a second time.
bool Opens(GstElement* sink) { return gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS; }

} // namespace

GstElement* MakeAudioSink(std::string* why)
{
    if (Described("SONVALE_AUDIO_SINK"))
        return ParsedSink("SONVALE_AUDIO_SINK", why);
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (!sink && why)
        *why = "GStreamer has no autoaudiosink";
    return sink;
}

GstElement* MakeVideoSink()
{
    if (Described("SONVALE_VIDEO_SINK"))
        return ParsedSink("SONVALE_VIDEO_SINK", nullptr);
    for (const char* name : DisplaySinks()) {
        GstElement* sink = gst_element_factory_make(name, nullptr);
        if (sink && Opens(sink))
            return sink;
        if (sink) {
            gst_element_set_state(sink, GST_STATE_NULL);
            gst_object_unref(gst_object_ref_sink(sink));
        }
    }
    return nullptr;
}

bool IsSilentFallback(GstElement* audioSink)
{
    GstElementFactory* factory = gst_element_get_factory(audioSink);
    if (!factory || std::strcmp(gst_plugin_feature_get_name(factory), "autoaudiosink") != 0)
        return false;
    bool silent = false;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(audioSink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        GstElementFactory* childFactory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        const char* name = childFactory ? gst_plugin_feature_get_name(childFactory) : "";
        silent = silent || std::strcmp(name, "fakesink") == 0 || std::strcmp(name, "fakeaudiosink") == 0;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(children);
    return silent;
}
