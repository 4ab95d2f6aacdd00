/*
 * Encodes a sound file in sequence: each Step reads a block, encodes it and writes the bytes. The
 * first read that returns nothing makes Step flush LAME, fill in the info tag and commit the
 * output.
 */
#include "tools/l3enc/Mp3Encoder.h"

#include "tools/l3enc/OutputTarget.h"

namespace {

constexpr int BlockFrames = 8192;

} // namespace

// Members are initialised in the order they are declared, so the output is checked against source_
// after the move, not against the emptied parameter.
Mp3Encoder::Mp3Encoder(SoundSource&& source, LameEncoder&& lame, const std::string& output,
                       const EncoderSettings& settings, std::vector<std::string>& warnings,
                       const std::vector<unsigned char>& id3Tag)
    : source_(std::move(source)), lame_(std::move(lame)), output_(CheckedOutput(output, source_), id3Tag),
      samples_(BlockFrames * 2)
{
    if (const std::string warning = lame_.Warning(settings); !warning.empty())
        warnings.push_back(warning);
}

bool Mp3Encoder::Step()
{
    const int64_t frames = source_.Read(samples_.data(), BlockFrames);
    if (frames == 0) {
        Finish();
        return false;
    }
    framesRead_ += frames;
    mp3_.clear();
    lame_.Encode(samples_.data(), static_cast<int>(frames), mp3_);
    output_.Write(mp3_.data(), mp3_.size());
    return true;
}

void Mp3Encoder::Finish()
{
    mp3_.clear();
    lame_.Flush(mp3_);
    output_.Write(mp3_.data(), mp3_.size());
    // The first frame was kept free for the tag that tells players the exact length.
    const std::vector<unsigned char> tag = lame_.InfoTag();
    if (!tag.empty())
        output_.WriteAt(0, tag.data(), tag.size());
    // Comes last, so that a throw from the flush or a write leaves the output uncommitted.
    output_.Commit();
}

double Mp3Encoder::progress() const
{
    return source_.frames() > 0 ? static_cast<double>(framesRead_) / static_cast<double>(source_.frames()) : 0;
}
