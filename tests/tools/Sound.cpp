/*
 * Produces sine-tone sound files and turns sound files back into mono float samples, so that a
 * test can measure what a tool wrote. WriteTone fills one buffer and hands it to libsndfile in a
 * single call. Decode runs a GStreamer pipeline and gathers its buffers into a Decoded, whose rate
 * and samples ToneFrequency then uses together.
 */
#include "tests/tools/Sound.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

void WriteTone(const std::string& path, const ToneFile& tone)
{
    SF_INFO info{};
    info.samplerate = tone.sampleRate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    const auto frames = static_cast<sf_count_t>(tone.seconds * tone.sampleRate);
    std::vector<float> samples(static_cast<size_t>(frames * tone.channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int channel = 0; channel < tone.channels; ++channel)
            samples[i * tone.channels + channel] =
                0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * tone.frequency * i / tone.sampleRate));
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

Decoded Decode(const std::string& path)
{
    gst_init(nullptr, nullptr);
    gchar* escaped = g_strescape(path.c_str(), nullptr);
    // The caps after audioconvert force mono 32-bit floats, which the cast of the mapped bytes
    // below relies on; sync=false delivers samples as fast as they decode instead of at playing
    // speed.
    const std::string description = std::string("filesrc location=\"") + escaped +
        "\" ! decodebin ! audioconvert ! audio/x-raw,format=F32LE,channels=1 ! appsink name=sink sync=false";
    g_free(escaped);
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    Decoded sound;
    // A null sample ends the loop: it comes at the end of the stream or after ten seconds without
    // a sample.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 10 * GST_SECOND)) {
        GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
        gst_structure_get_int(caps, "rate", &sound.sampleRate);
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        const auto* samples = reinterpret_cast<const float*>(map.data);
        sound.samples.insert(sound.samples.end(), samples, samples + map.size / sizeof(float));
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return sound;
}

// A sine changes sign twice a period, hence the division by two. One second at 44100 Hz leaves
// 35280 samples, or 0.8 s, after both margins; about 1600 crossings then give 1000 Hz. An empty
// sound has margin 0 and returns 0 before the division by its rate.
double ToneFrequency(const Decoded& sound)
{
    const size_t margin = static_cast<size_t>(sound.sampleRate / 10);
    if (sound.samples.size() <= 2 * margin)
        return 0;
    int crossings = 0;
    for (size_t i = margin + 1; i < sound.samples.size() - margin; ++i)
        crossings += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
    const double seconds = static_cast<double>(sound.samples.size() - 2 * margin) / sound.sampleRate;
    return crossings / (2 * seconds);
}
