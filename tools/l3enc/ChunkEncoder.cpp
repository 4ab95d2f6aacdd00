#include "tools/l3enc/ChunkEncoder.h"

#include "tools/l3enc/ChunkReach.h"
#include "tools/l3enc/EncodeError.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The input is claimed and read a block at a time: a block of two frames of 1152 lets a thread that
// cuts off the end of a lagging chunk cut close to where that chunk's encoder is, and costs no
// more than larger blocks.
constexpr int BlockFrames = 2304;

} // namespace

ChunkEncoder::ChunkEncoder(const std::string& input, const EncoderSettings& settings, const Chunk& chunk,
                           std::shared_ptr<ResampledStream> resampled)
    : source_(input), resampled_(std::move(resampled)), end_(resampled_ ? resampled_->frames() : source_.frames()),
      lame_(source_, settings, chunk.first, resampled_ ? resampled_->sampleRate() : source_.sampleRate()),
      samples_(static_cast<size_t>(BlockFrames * source_.channels())), at_(chunk.readFrom), toDrop_(chunk.dropFrames),
      first_(chunk.first)
{
    if (!resampled_)
        source_.Seek(chunk.readFrom);
}

bool ChunkEncoder::Encode(const std::atomic<bool>& stop, std::atomic<int64_t>& read, ChunkReach& reach)
{
    for (int64_t frames = reach.Claim(at_, BlockFrames); frames > 0; frames = reach.Claim(at_, BlockFrames)) {
        if (stop)
            return false;
        const int64_t before = at_;
        EncodeBlock(frames);
        read += at_ - before;
    }
    // The last chunk's stream ends with the input.
    if (at_ == end_)
        Flush();
    // The first chunk's stream starts with the frame kept free for the info tag, when it has one.
    if (first_) {
        infoTag_ = lame_.InfoTag();
        toDrop_ += infoTag_.empty() ? 0 : 1;
    }
    return true;
}

std::optional<Mp3Frame> ChunkEncoder::NextFrame()
{
    std::deque<Mp3Frame>& frames = splitter_.frames();
    for (;;) {
        while (!frames.empty() && toDrop_ > 0) {
            frames.pop_front();
            --toDrop_;
        }
        if (!frames.empty()) {
            Mp3Frame frame = std::move(frames.front());
            frames.pop_front();
            return frame;
        }
        if (flushed_)
            return std::nullopt;
        // A frame of input at a time: the join waits for it.
        if (at_ < end_)
            EncodeBlock(lame_.frameSize());
        else
            Flush();
    }
}

void ChunkEncoder::EncodeBlock(int64_t frames)
{
    const int64_t count = ReadBlock(frames);
    if (count == 0)
        throw EncodeError(ExitCode::InputUnreadable,
                          "input file cannot be read: " + source_.path() + " (it ended early)");
    mp3_.clear();
    lame_.Encode(samples_.data(), static_cast<int>(count), mp3_);
    splitter_.Add(mp3_.data(), mp3_.size());
    at_ += count;
}

int64_t ChunkEncoder::ReadBlock(int64_t frames)
{
    return resampled_ ? resampled_->Read(at_, samples_.data(), frames) : source_.Read(samples_.data(), frames);
}

void ChunkEncoder::Flush()
{
    mp3_.clear();
    lame_.Flush(mp3_);
    splitter_.Add(mp3_.data(), mp3_.size());
    if (splitter_.partial())
        throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (LAME ended its stream inside a frame)");
    flushed_ = true;
}

std::optional<EncodedChunk> EncodeChunk(const std::string& input, const EncoderSettings& settings, ChunkReach& reach,
                                        const std::shared_ptr<ResampledStream>& resampled,
                                        const std::atomic<bool>& stop, std::atomic<int64_t>& read)
{
    EncodedChunk encoded;
    encoded.encoder = std::make_unique<ChunkEncoder>(input, settings, reach.chunk(), resampled);
    if (!encoded.encoder->Encode(stop, read, reach))
        return std::nullopt;
    // Read to its end, the chunk is cut no more.
    const Chunk chunk = reach.chunk();
    encoded.infoTag = encoded.encoder->infoTag();
    // The last chunk's range is all its stream.
    const int64_t wanted = chunk.keepFrames < 0 ? INT64_MAX : chunk.keepFrames;
    while (static_cast<int64_t>(encoded.frames.size()) < wanted) {
        std::optional<Mp3Frame> frame = encoded.encoder->NextFrame();
        if (!frame)
            break;
        encoded.frames.push_back(std::move(*frame));
    }
    if (chunk.keepFrames >= 0 && static_cast<int64_t>(encoded.frames.size()) < chunk.keepFrames)
        throw std::logic_error("a chunk's stream has " + std::to_string(encoded.frames.size()) + " frames, its range " +
                               std::to_string(chunk.keepFrames));
    return encoded;
}
