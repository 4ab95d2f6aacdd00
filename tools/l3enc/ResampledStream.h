#pragma once
// The input resampled whole to the rate LAME encodes at, on threads of their own that run ahead of
// the chunks' encoders. LAME's own resampler has a filter state and a rate ratio that do not cut
// at frame boundaries; resampled first, the stream can be cut on the output rate's frame grid and
// its chunks joined sample-exact. The samples go to an unnamed file beside the output, removed
// with it, so memory stays small whatever the input's length. Each channel is resampled on a
// thread of its own, as the resampler would one after the other, into a part of the file of its
// own: the resampler alone is otherwise what the last chunks wait for.

#include "tools/l3enc/ResamplerModule.h"
#include "tools/l3enc/SoundSource.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The frames at outRate that frames at inRate resample to: the nearest whole number.
int64_t ResampledFrames(int64_t frames, int inRate, int outRate);

class ResampledStream {
public:
    // Starts resampling the input, each channel's thread reading it through a handle of its own.
    // Raises EncodeError for the temporary file as for the output, and when the resampler's
    // module does not load; what fails on the threads, the input's reading too, Read raises.
    ResampledStream(const SoundSource& input, const std::string& output, int rate);
    // Stops the resampler.
    ~ResampledStream();
    ResampledStream(const ResampledStream&) = delete;
    ResampledStream& operator=(const ResampledStream&) = delete;

    int sampleRate() const { return rate_; }
    int64_t frames() const { return frames_; }
    // Reads up to count interleaved frames from frame at, once the resampler has made them; 0 at
    // the end or once stopped. Raises the resampler's EncodeError.
    int64_t Read(int64_t at, float* samples, int64_t count);
    // Ends the resampler's work and every wait in Read.
    void Stop();

private:
    void Resample(int channel);
    bool Append(int channel, const float* samples, int64_t count);
    int64_t Made() const;

    std::string input_;
    std::string output_;
    int inputRate_;
    int channels_;
    int rate_;
    int64_t frames_;
    TOpenResampler* openResampler_;
    int fd_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable made_;
    std::vector<int64_t> written_; // each channel's frames in the file
    int ended_ = 0;                // channels finished
    std::exception_ptr failure_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};
