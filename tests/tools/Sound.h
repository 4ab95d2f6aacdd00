#pragma once
// Sound files for the tools' tests: WAVE (and other) files with a sine tone or other test
// material, written with libsndfile, and MP3 files decoded back through GStreamer.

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

// Material that is hard on an encoder in different ways, the same on every run.
enum class Material {
    Tone, // a 1 kHz sine at half scale
    WhiteNoise,
    PinkNoise,
    BrownNoise,
    Notes,          // several instruments: harmonics, decaying envelopes, onsets every few tenths
    NotesOverNoise, // those notes over brown noise, as a loud band with its rumble
    PluckedChords,  // plucked strings, a chord every half second
    Drums,          // kick, snare and hi-hat
    Silence,
    ClippedSquare, // a square wave driven past full scale
};

// Interleaved samples in [-1, 1].
std::vector<float> MakeMaterial(Material material, int channels, int sampleRate, long frames);
// Interleaved samples in libsndfile's format (container | sample format).
void WriteSound(const std::string& path, int format, int channels, int sampleRate, const std::vector<float>& samples);
// A sound file's samples as float, interleaved: what an encoder reads of it.
std::vector<float> ReadSound(const std::string& path);

struct Decoded {
    int sampleRate = 0;
    std::vector<float> samples; // the first channel
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// Decodes a file through decodebin; an empty result when it does not decode.
Decoded Decode(const std::string& path);

// The tone's frequency from its zero crossings, its first and last tenth of a second left out.
double ToneFrequency(const Decoded& sound);
