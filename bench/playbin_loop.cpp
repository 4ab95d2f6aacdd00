// The floor of the player's memory benchmark: a bare playbin that plays the entries of a list
// file (CR LF lines) in order through the same sink, saying "playing N: path" before each as
// the player does, and nothing else: no window, no list kept.
//
// usage: bench_playbin_loop LISTFILE

#include "platform/gstsinks/GstPlaybin.h"
#include "platform/gstsinks/GstSinks.h"

#include <gst/gst.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_playbin_loop LISTFILE\n");
        return 2;
    }
    gst_init(nullptr, nullptr);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = MakeAudioSink();
    if (!playbin || !sink)
        return 1;
    g_object_set(playbin, "flags", PlaybinAudioOnly, "audio-sink", sink, nullptr);
    GstBus* bus = gst_element_get_bus(playbin);
    std::ifstream list(argv[1]);
    int number = 0;
    for (std::string path; std::getline(list, path);) {
        if (!path.empty() && path.back() == '\r')
            path.pop_back();
        std::printf("playing %d: %s\n", ++number, path.c_str());
        std::fflush(stdout);
        gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
        g_object_set(playbin, "uri", uri, nullptr);
        g_free(uri);
        gst_element_set_state(playbin, GST_STATE_PLAYING);
        GstMessage* end =
            gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (end)
            gst_message_unref(end);
        gst_element_set_state(playbin, GST_STATE_NULL);
    }
    std::printf("end of list\n");
    gst_object_unref(bus);
    gst_object_unref(playbin);
    return 0;
}
