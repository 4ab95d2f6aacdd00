#include "tools/l3enc/Mp3Encoder.h"

#include "tools/l3enc/EncodeError.h"

namespace {

constexpr int ChunkFrames = 8192;
// LAME's own bound for the MP3 bytes of n frames.
constexpr size_t Mp3BufferSize = ChunkFrames * 5 / 4 + 7200;

} // namespace

Mp3Encoder::Mp3Encoder(const std::string& input, const std::string& output, const EncoderSettings& settings,
                       std::vector<std::string>& warnings)
    : source_(input), output_(output), lame_(lame_init()), samples_(ChunkFrames * 2), mp3_(Mp3BufferSize)
{
    lame_global_flags* flags = lame_.get();
    lame_set_num_channels(flags, source_.channels());
    lame_set_in_samplerate(flags, source_.sampleRate());
    lame_set_brate(flags, settings.kilobitsPerSecond);
    if (settings.highQuality)
        lame_set_quality(flags, 2);
    lame_set_write_id3tag_automatic(flags, 0);
    if (lame_init_params(flags) < 0)
        throw EncodeError("cannot encode " + std::to_string(source_.sampleRate()) + " Hz at " +
                          std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s: " + input);
    if (lame_get_brate(flags) != settings.kilobitsPerSecond)
        warnings.push_back("at " + std::to_string(lame_get_out_samplerate(flags)) + " Hz MP3 has no bit rate of " +
                           std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s; using " +
                           std::to_string(lame_get_brate(flags) * 1000) + " bit/s");
}

bool Mp3Encoder::Step()
{
    const int64_t frames = source_.Read(samples_.data(), ChunkFrames);
    if (frames == 0) {
        Finish();
        return false;
    }
    framesRead_ += frames;
    const int count = static_cast<int>(frames);
    // The interleaved call assumes two channels.
    const int bytes = source_.channels() == 2
        ? lame_encode_buffer_interleaved_ieee_float(lame_.get(), samples_.data(), count, mp3_.data(), mp3_.size())
        : lame_encode_buffer_ieee_float(lame_.get(), samples_.data(), samples_.data(), count, mp3_.data(),
                                        mp3_.size());
    if (bytes < 0)
        throw EncodeError("the encoder failed (LAME error " + std::to_string(bytes) + ")");
    output_.Write(mp3_.data(), static_cast<size_t>(bytes));
    return true;
}

void Mp3Encoder::Finish()
{
    const int bytes = lame_encode_flush(lame_.get(), mp3_.data(), mp3_.size());
    if (bytes < 0)
        throw EncodeError("the encoder failed (LAME error " + std::to_string(bytes) + ")");
    output_.Write(mp3_.data(), static_cast<size_t>(bytes));
    // The first frame was kept free for the tag that tells players the exact length.
    const size_t tag = lame_get_lametag_frame(lame_.get(), mp3_.data(), mp3_.size());
    if (tag > 0)
        output_.WriteAt(0, mp3_.data(), tag);
    output_.Commit();
}

double Mp3Encoder::progress() const
{
    return source_.frames() > 0 ? static_cast<double>(framesRead_) / static_cast<double>(source_.frames()) : 0;
}
