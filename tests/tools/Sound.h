#pragma once
// Sound files for the tools' tests: WAVE (and other) files with a sine tone, written with
// libsndfile, and MP3 files decoded back through GStreamer.

#include <string>
#include <vector>

struct ToneFile {
    int format; // libsndfile's container | sample format
    int channels;
    int sampleRate;
    double seconds;
    double frequency = 1000;
};

void WriteTone(const std::string& path, const ToneFile& tone);

struct Decoded {
    int sampleRate = 0;
    std::vector<float> samples; // the first channel
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// Decodes a file through decodebin; an empty result when it does not decode.
Decoded Decode(const std::string& path);

// The tone's frequency from its zero crossings, its first and last tenth of a second left out.
double ToneFrequency(const Decoded& sound);
