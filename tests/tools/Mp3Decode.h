#pragma once
// MP3 files decoded by the installed mpg123 (gapless, as a player gives them) and test signals
// written as WAVE files.

#include <string>
#include <vector>

struct Mpg123Result {
    int exitCode = -1;
    std::string error;
    std::vector<float> samples; // interleaved
};

// mpg123 -s: the decoded samples; with test, mpg123 -t: only the decoder's verdict.
Mpg123Result RunMpg123(const std::string& path, bool test = false);

// Interleaved samples in [-1, 1] as 16-bit PCM WAVE.
void WriteWave(const std::string& path, int channels, int sampleRate, const std::vector<float>& samples);
