/*
 * Puts soxr behind the ChannelResampler interface, one mono stream for each object, and exports
 * the function that opens one. The object owns its soxr handle and deletes it.
 */
#include "tools/l3enc/ResamplerModule.h"

#include <soxr.h>

namespace {

class SoxrResampler : public ChannelResampler {
public:
    explicit SoxrResampler(soxr_t resampler) : resampler_(resampler) {}
    ~SoxrResampler() override { soxr_delete(resampler_); }
    SoxrResampler(const SoxrResampler&) = delete;
    SoxrResampler& operator=(const SoxrResampler&) = delete;

    const char* Process(const float* in, size_t count, size_t& used, float* out, size_t room, size_t& made) override
    {
        // A null input tells soxr that the input has ended; used then keeps the caller's value.
        return soxr_process(resampler_, in, count, in ? &used : nullptr, out, room, &made);
    }

private:
    soxr_t resampler_;
};

std::unique_ptr<ChannelResampler> OpenResampler(int inRate, int outRate, std::string& failure)
{
    soxr_error_t error = nullptr;
    // With a single channel, interleaved samples are simply consecutive floats.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_t resampler = soxr_create(inRate, outRate, 1, &error, &io, &quality, nullptr);
    if (error) {
        if (resampler)
            soxr_delete(resampler);
        // soxr's error text is copied into the caller's string.
        failure = error;
        return nullptr;
    }
    return std::make_unique<SoxrResampler>(resampler);
}

} // namespace

extern "C" TOpenResampler* const SonvaleOpenResampler = &OpenResampler;
