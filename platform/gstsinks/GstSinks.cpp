#include "platform/gstsinks/GstSinks.h"

#include <cstdlib>
#include <cstring>

namespace {

GstElement* MakeSink(const char* variable, const char* automatic, std::string* why)
{
    const char* description = std::getenv(variable);
    if (!description || !*description) {
        GstElement* sink = gst_element_factory_make(automatic, nullptr);
        if (!sink && why)
            *why = std::string("GStreamer has no ") + automatic;
        return sink;
    }
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description, TRUE, &error);
    if (!sink && why)
        *why = std::string(variable) + ": " + (error ? error->message : "not a bin description");
    g_clear_error(&error);
    return sink;
}

} // namespace

GstElement* MakeAudioSink(std::string* why) { return MakeSink("SONVALE_AUDIO_SINK", "autoaudiosink", why); }

GstElement* MakeVideoSink() { return MakeSink("SONVALE_VIDEO_SINK", "autovideosink", nullptr); }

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
