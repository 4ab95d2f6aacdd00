#pragma once
// A WAVE file read as interleaved float samples, whatever its sample format.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

class WaveSource {
public:
    // Raises EncodeError for a missing or unreadable file, one that is not WAVE, or one with
    // more than two channels.
    explicit WaveSource(const std::string& path);

    int channels() const { return info_.channels; }
    int sampleRate() const { return info_.samplerate; }
    int64_t frames() const { return info_.frames; }

    // Reads up to count frames into samples; 0 at the end.
    int64_t Read(float* samples, int64_t count);

private:
    std::string path_;
    SF_INFO info_{};
    struct Close {
        void operator()(SNDFILE* file) const { sf_close(file); }
    };
    std::unique_ptr<SNDFILE, Close> file_;
};
