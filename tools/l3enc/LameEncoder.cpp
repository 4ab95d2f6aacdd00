/*
 * Takes one LAME instance from settings to MP3 bytes. The constructor applies the settings and has
 * LAME settle them, Encode and Flush append what LAME gives out to the caller's vector, and
 * InfoTag fetches the tag frame. The order is Encode for each block, Flush once, then InfoTag,
 * whose figures are complete only when the stream has ended.
 */
#include "tools/l3enc/LameEncoder.h"

#include "tools/l3enc/EncodeError.h"

#include <cstdio>

namespace {

// LAME's own bound for the MP3 bytes of n frames at the output rate.
size_t Mp3Bound(int64_t frames) { return static_cast<size_t>(frames) * 5 / 4 + 7200; }

// LAME's encode calls return the number of bytes written or a negative error code. Zero is a
// success: the samples are held for a later frame.
void Check(int bytes)
{
    if (bytes < 0)
        throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (LAME error " + std::to_string(bytes) + ")");
}

// Has to run before lame_init_params, which works from these values. Constant sets no VBR mode,
// since LAME's default is off.
void SetRate(lame_global_flags* flags, const EncoderSettings& settings)
{
    switch (settings.rateMode) {
    case RateMode::Constant: lame_set_brate(flags, settings.kilobitsPerSecond); break;
    case RateMode::Variable:
        lame_set_VBR(flags, vbr_default);
        lame_set_VBR_quality(flags, static_cast<float>(settings.vbrQuality));
        break;
    case RateMode::Average:
        lame_set_VBR(flags, vbr_abr);
        lame_set_VBR_mean_bitrate_kbps(flags, settings.kilobitsPerSecond);
        break;
    }
}

std::string RateText(const EncoderSettings& settings)
{
    switch (settings.rateMode) {
    case RateMode::Variable: {
        char quality[16];
        std::snprintf(quality, sizeof quality, "%g", settings.vbrQuality);
        return std::string("VBR quality ") + quality;
    }
    case RateMode::Average: return "an average of " + std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s";
    case RateMode::Constant: break;
    }
    return std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s";
}

} // namespace

LameEncoder::LameEncoder(const SoundSource& source, const EncoderSettings& settings, bool infoTag)
    : LameEncoder(source, settings, infoTag, source.sampleRate())
{
}

LameEncoder::LameEncoder(const SoundSource& source, const EncoderSettings& settings, bool infoTag, int sampleRate)
    : lame_(lame_init()), channels_(source.channels())
{
    // lame_ already owns the instance, so a throw further down still closes it.
    lame_global_flags* flags = lame_.get();
    if (!flags)
        throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (LAME could not start)");
    lame_set_num_channels(flags, source.channels());
    lame_set_in_samplerate(flags, sampleRate);
    SetRate(flags, settings);
    if (settings.quality >= 0)
        lame_set_quality(flags, settings.quality);
    if (settings.channelMode != ChannelMode::Default)
        lame_set_mode(flags, settings.channelMode == ChannelMode::Stereo        ? STEREO
                             : settings.channelMode == ChannelMode::JointStereo ? JOINT_STEREO
                                                                                : MONO);
    // LAME could otherwise put ID3 bytes into the stream, where the info tag's frame has to come
    // first.
    lame_set_write_id3tag_automatic(flags, 0);
    lame_set_bWriteVbrTag(flags, infoTag ? 1 : 0);
    // Comes after all the setters. From here on the getters give what LAME settled on, which can
    // differ from what was asked.
    if (lame_init_params(flags) < 0)
        throw EncodeError(ExitCode::SettingsRefused, "cannot encode " + std::to_string(sampleRate) + " Hz at " +
                                                         RateText(settings) + ": " + source.path());
}

std::string LameEncoder::Warning(const EncoderSettings& settings) const
{
    // This is the rate after LAME's setup: 320 asked for at 22050 Hz has become 160, the highest
    // MPEG-2 has.
    const int rate = lame_get_brate(lame_.get());
    if (settings.rateMode != RateMode::Constant || rate == settings.kilobitsPerSecond)
        return {};
    return "at " + std::to_string(lame_get_out_samplerate(lame_.get())) + " Hz MP3 has no bit rate of " +
           std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s; using " + std::to_string(rate * 1000) +
           " bit/s";
}

void LameEncoder::Encode(const float* samples, int count, std::vector<unsigned char>& mp3)
{
    const size_t start = mp3.size();
    // Resampling up makes more frames than it is given.
    const int64_t in = lame_get_in_samplerate(lame_.get());
    // Rounded up to whole output frames: 8192 frames from 32000 to 48000 Hz make 12288, which
    // gives room for 12288 * 5 / 4 + 7200 = 22560 bytes. The product needs 64 bits, as 48000
    // frames at 48000 Hz already exceed an int.
    mp3.resize(start + Mp3Bound((count * int64_t{lame_get_out_samplerate(lame_.get())} + in - 1) / in));
    // Taken after the resize, which may move the buffer.
    unsigned char* out = mp3.data() + start;
    const int room = static_cast<int>(mp3.size() - start);
    // The interleaved call assumes two channels.
    const int bytes = channels_ == 2 ? lame_encode_buffer_interleaved_ieee_float(lame_.get(), samples, count, out, room)
                                     : lame_encode_buffer_ieee_float(lame_.get(), samples, samples, count, out, room);
    // Checked before the vector is cut to size: a negative count cast to size_t would ask for an
    // enormous one.
    Check(bytes);
    mp3.resize(start + static_cast<size_t>(bytes));
}

void LameEncoder::Flush(std::vector<unsigned char>& mp3)
{
    const size_t start = mp3.size();
    // With no new samples the bound is its fixed 7200 bytes, the room LAME asks for when flushing.
    mp3.resize(start + Mp3Bound(0));
    const int bytes = lame_encode_flush(lame_.get(), mp3.data() + start, static_cast<int>(mp3.size() - start));
    Check(bytes);
    mp3.resize(start + static_cast<size_t>(bytes));
}

std::vector<unsigned char> LameEncoder::InfoTag()
{
    std::vector<unsigned char> tag(Mp3Bound(0));
    // The call returns the tag's length, or 0 when LAME has no tag to give, which leaves the
    // result empty.
    tag.resize(lame_get_lametag_frame(lame_.get(), tag.data(), tag.size()));
    return tag;
}
