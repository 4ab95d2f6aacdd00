#pragma once
// One LAME instance set up for a sound source at the run's settings.

#include "tools/l3enc/EncoderSettings.h"
#include "tools/l3enc/SoundSource.h"

#include <lame/lame.h>

#include <memory>
#include <string>
#include <vector>

class LameEncoder {
public:
    // Raises EncodeError (SettingsRefused) when LAME cannot encode the source at these settings.
    // Without an info tag the stream starts with its first audio frame.
    LameEncoder(const SoundSource& source, const EncoderSettings& settings, bool infoTag);
    // For the source's samples already resampled to sampleRate.
    LameEncoder(const SoundSource& source, const EncoderSettings& settings, bool infoTag, int sampleRate);

    // What LAME changed of the settings; empty when nothing.
    std::string Warning(const EncoderSettings& settings) const;
    // Samples per channel in one MP3 frame.
    int frameSize() const { return lame_get_framesize(lame_.get()); }
    int outputRate() const { return lame_get_out_samplerate(lame_.get()); }
    bool resamples() const { return lame_get_out_samplerate(lame_.get()) != lame_get_in_samplerate(lame_.get()); }
    // The samples of silence LAME puts before the first input sample.
    int delay() const { return lame_get_encoder_delay(lame_.get()); }

    // Encodes count interleaved frames (mono: one sample each), appending the MP3 bytes made.
    // Raises EncodeError (EncoderFailed).
    void Encode(const float* samples, int count, std::vector<unsigned char>& mp3);
    // Ends the stream: the rest of the frames.
    void Flush(std::vector<unsigned char>& mp3);
    // The info tag frame for the stream encoded, once flushed.
    std::vector<unsigned char> InfoTag();

private:
    struct Close {
        void operator()(lame_global_flags* flags) const { lame_close(flags); }
    };
    std::unique_ptr<lame_global_flags, Close> lame_;
    int channels_;
};
