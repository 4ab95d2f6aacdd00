/*
 * Builds sound as interleaved float samples and moves it between memory and files. MakeMaterial
 * picks a generator: signals that depend just on channel and time go through Sampled, while noise
 * and plucked strings carry state from sample to sample and fill their own buffers. Random engines
 * are created inside the call with fixed seeds, so equal arguments give equal samples. WriteTone,
 * WriteSound and ReadSound use libsndfile and throw when a file can't be opened; Decode runs a
 * GStreamer pipeline, whose result ToneFrequency can measure.
 */
#include "tests/tools/Sound.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <stdexcept>

// Every channel gets the same sine, and a fraction of a frame is cut off: 2 s of stereo at 44100
// Hz is 88200 frames, or 176400 floats.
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
    // A quote or backslash in the path would otherwise break the quoted string in the pipeline
    // description.
    gchar* escaped = g_strescape(path.c_str(), nullptr);
    const std::string description =
        std::string("filesrc location=\"") + escaped +
        "\" ! decodebin ! audioconvert ! audio/x-raw,format=F32LE,channels=1 ! appsink name=sink sync=false";
    g_free(escaped);
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    Decoded sound;
    // No sample means the end of the stream or 10 s without one, so a file that yields no sound
    // leaves the result empty.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 10 * GST_SECOND)) {
        GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
        gst_structure_get_int(caps, "rate", &sound.sampleRate);
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        const auto* samples = reinterpret_cast<const float*>(map.data);
        // The mapped memory belongs to the buffer, so the samples are copied before it is
        // unmapped.
        sound.samples.insert(sound.samples.end(), samples, samples + map.size / sizeof(float));
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
    }
    // A pipeline must be back in the NULL state before its last reference goes. The lookup by name
    // gave the sink a reference of its own.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return sound;
}

// A sine crosses zero twice a cycle. For 1000 Hz over 2 s at 44100 Hz, leaving out 4410 samples at
// each end keeps 1.8 s with about 3600 crossings, and 3600 / (2 * 1.8) is 1000. Sound no longer
// than both margins gives 0, which also keeps an empty result, with its rate of 0, away from the
// division.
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

namespace {

// A signal: the sample of a channel at a time.
using Signal = std::function<float(int channel, double seconds)>;

std::vector<float> Sampled(int channels, int sampleRate, long frames, const Signal& signal)
{
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (long i = 0; i < frames; ++i)
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(i * channels + channel)] = signal(channel, static_cast<double>(i) / sampleRate);
    return samples;
}

// Noise through a filter made by filter(), one for each channel, seeded so runs agree. The
// channels share most of their white noise, as a stereo recording of one source does.
std::vector<float> Noise(int channels, long frames, const std::function<std::function<float(float)>()>& filter)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> white(-1, 1);
    std::vector<std::function<float(float)>> filters;
    for (int channel = 0; channel < channels; ++channel)
        filters.push_back(filter());
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (long i = 0; i < frames; ++i) {
        const float common = white(random);
        for (int channel = 0; channel < channels; ++channel) {
            // The weights add up to 1, so the mix stays in [-1, 1]; a filter can still go beyond,
            // hence the clamp.
            const float w = 0.9f * common + 0.1f * white(random);
            samples[static_cast<size_t>(i * channels + channel)] = std::clamp(filters[channel](w), -1.0f, 1.0f);
        }
    }
    return samples;
}

// Three leaky sums, the longest memory from the factor nearest 1, add up to noise that weakens
// towards high frequencies. The state lives in the returned lambda, so each channel's filter
// starts from zero.
std::function<float(float)> Pink()
{
    return [b0 = 0.0f, b1 = 0.0f, b2 = 0.0f](float w) mutable {
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        return 0.15f * (b0 + b1 + b2 + w * 0.1848f);
    };
}

// Integrated white noise, leaking slowly so it stays near zero.
std::function<float(float)> Brown()
{
    // A constant input of 1 would climb to 0.04 / 0.002 = 20, so the result relies on the clamp in
    // Noise.
    return [b = 0.0f](float w) mutable { return b = 0.998f * b + 0.04f * w; };
}

// Works out each voice's current note from the time alone. At t = 0.3 s the first voice is 0.01 s
// into note 1, at 220 * (1 + 0.125 * 3) = 302.5 Hz. The third voice multiplies its note by 5
// before the modulo of 5, so it stays at 110 Hz.
float Notes(int channel, double t)
{
    struct Voice {
        double every, frequency, harmonics, decay;
    };
    static const Voice voices[] = {{0.29, 220, 6, 3}, {0.41, 659.25, 3, 6}, {0.53, 110, 8, 2}, {0.23, 1760, 2, 12}};
    double sum = 0;
    int index = 0;
    for (const Voice& voice : voices) {
        const double since = std::fmod(t, voice.every);
        const double note = std::floor(t / voice.every);
        const double frequency = voice.frequency * (1 + 0.125 * std::fmod(note * (index + 3), 5));
        // The sines run on t, not on the time since the onset, so a note can begin in mid-wave at
        // full envelope: a hard attack.
        for (int h = 1; h <= voice.harmonics; ++h)
            sum += std::exp(-voice.decay * since) * std::sin(2 * std::numbers::pi * frequency * h * t) / h;
        // Added once, with the first voice, and scaled by the channel: channel 0 gets none, which
        // makes the channels differ.
        sum += channel * 0.1 * std::sin(2 * std::numbers::pi * 330 * t) * (index == 0);
        ++index;
    }
    return static_cast<float>(0.12 * sum);
}

// Strings plucked by a burst of noise in a delay line whose averaging damps the high partials.
std::vector<float> PluckedChords(int channels, int sampleRate, long frames)
{
    static const double chords[][3] = {{196.0, 246.9, 293.7}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> burst(-1, 1);
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    const long every = sampleRate / 2;
    // A chord rings for up to two intervals, so at most two chords of three strings overlap: six
    // strings at 0.15 reach 0.9 at most, and no clamp is needed.
    for (long start = 0; start < frames; start += every)
        for (const double frequency : chords[start / every % 3]) {
            // The length sets the pitch: 44100 / 196 gives 225 samples, one period of the string.
            std::vector<float> line(static_cast<size_t>(sampleRate / frequency));
            for (float& value : line)
                value = burst(random);
            for (long i = start; i < std::min(frames, start + 2 * every); ++i) {
                const size_t at = static_cast<size_t>(i - start) % line.size();
                const float out = line[at];
                line[at] = 0.498f * (out + line[(at + 1) % line.size()]);
                for (int channel = 0; channel < channels; ++channel)
                    samples[static_cast<size_t>(i * channels + channel)] += 0.15f * out;
            }
        }
    return samples;
}

float Drums(int channel, double t)
{
    // Noise as a function of its argument, so the same time and channel always give the same
    // value.
    static const auto hash = [](double value) {
        const double x = std::sin(value * 12.9898 + 78.233) * 43758.5453;
        return static_cast<float>(2 * (x - std::floor(x)) - 1);
    };
    const double beat = std::fmod(t, 0.5);
    // The phase is the integral of a pitch of 50 + 40 * exp(-30 * beat) Hz, which falls from 90 Hz
    // towards 50 Hz after each stroke.
    const double kick =
        std::exp(-18 * beat) * std::sin(2 * std::numbers::pi * (50 * beat + 40 * (1 - std::exp(-30 * beat)) / 30));
    const double offbeat = std::fmod(t + 0.25, 0.5);
    const double snare = std::exp(-25 * offbeat) * hash(t * 1e4 + channel);
    const double hat = std::exp(-90 * std::fmod(t, 0.125)) * hash(t * 3e4 + 7 + channel);
    return static_cast<float>(0.6 * kick + 0.3 * snare + 0.15 * hat);
}

// The clamp cuts 1.3 to 1, so the samples are just 1 and -1. Channel 0 runs at 110 Hz, channel 1
// at 165 Hz.
float ClippedSquare(int channel, double t)
{
    const double square = std::sin(2 * std::numbers::pi * (110 + 55 * channel) * t) >= 0 ? 1.3 : -1.3;
    return static_cast<float>(std::clamp(square, -1.0, 1.0));
}

} // namespace

std::vector<float> MakeMaterial(Material material, int channels, int sampleRate, long frames)
{
    switch (material) {
    case Material::Tone:
        return Sampled(channels, sampleRate, frames, [](int, double t) {
            return 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * t));
        });
    case Material::WhiteNoise: return Noise(channels, frames, [] { return [](float w) { return 0.5f * w; }; });
    case Material::PinkNoise: return Noise(channels, frames, Pink);
    case Material::BrownNoise: return Noise(channels, frames, Brown);
    case Material::Notes: return Sampled(channels, sampleRate, frames, Notes);
    case Material::NotesOverNoise: {
        std::vector<float> samples = Sampled(channels, sampleRate, frames, Notes);
        const std::vector<float> noise = Noise(channels, frames, Brown);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::clamp(samples[i] + noise[i], -1.0f, 1.0f);
        return samples;
    }
    case Material::PluckedChords: return PluckedChords(channels, sampleRate, frames);
    case Material::Drums: return Sampled(channels, sampleRate, frames, Drums);
    case Material::Silence: return std::vector<float>(static_cast<size_t>(frames * channels));
    case Material::ClippedSquare: return Sampled(channels, sampleRate, frames, ClippedSquare);
    }
    return {};
}

void WriteSound(const std::string& path, int format, int channels, int sampleRate, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // In blocks: libsndfile's Vorbis writer crashes when given a minute of stereo in one call.
    constexpr sf_count_t Block = 4096;
    // An incomplete last frame is dropped. 10000 frames go out as 4096, 4096 and 1808.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    for (sf_count_t at = 0; at < frames; at += Block)
        sf_writef_float(file, samples.data() + at * channels, std::min(Block, frames - at));
    sf_close(file);
}

std::vector<float> ReadSound(const std::string& path)
{
    // For reading, libsndfile wants the format field zero, and fills in the frames and channels
    // that size the buffer.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}
