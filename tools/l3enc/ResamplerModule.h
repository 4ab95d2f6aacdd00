#pragma once
// The resampler is a module of its own, which the encoder loads only for an input it resamples,
// so that every other run starts without libsoxr and the libraries it brings.

#include <cstddef>
#include <memory>
#include <string>

// One channel's samples resampled at high quality from one rate to another.
class ChannelResampler {
public:
    virtual ~ChannelResampler() = default;
    // Takes up to count samples from in and makes up to room samples into out, used and made
    // receiving how many; with no in, what the filter still holds. The resampler's reason when
    // it fails, null otherwise.
    virtual const char* Process(const float* in, size_t count, size_t& used, float* out, size_t room, size_t& made) = 0;
};

// Null, with the resampler's reason in failure, when it cannot resample between these rates.
using TOpenResampler = std::unique_ptr<ChannelResampler>(int inRate, int outRate, std::string& failure);

// The module's entry, found by this name.
inline constexpr const char* OpenResamplerSymbol = "SonvaleOpenResampler";
extern "C" TOpenResampler* const SonvaleOpenResampler;
