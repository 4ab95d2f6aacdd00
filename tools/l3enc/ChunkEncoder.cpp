/*
 * Encodes one chunk of the input in memory and cuts the result into frames that each carry their
 * own main data. EncodeChunk feeds the samples to LAME block by block, flushes it, takes the info
 * tag for a first chunk, and has SplitFrames parse the rest. It then drops the pre-roll and keeps
 * the range with what overlap there is.
 */
#include "tools/l3enc/ChunkEncoder.h"

#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/LameEncoder.h"
#include "tools/l3enc/WaveSource.h"

#include <algorithm>

namespace {

constexpr int BlockFrames = 8192;

[[noreturn]] void Broken(const std::string& what)
{
    throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (" + what + ")");
}

// The stream's frames with their main data taken out of the reservoir.
std::vector<Mp3Frame> SplitFrames(const std::vector<unsigned char>& stream, size_t start)
{
    std::vector<Mp3Frame> frames;
    std::vector<unsigned char> mainSpace; // every frame's main data bytes, in stream order
    for (size_t at = start; at < stream.size();) {
        const std::optional<FrameHeader> header = ReadHeader(&stream[at], stream.size() - at);
        if (!header || at + header->size > stream.size())
            Broken("LAME wrote a frame that cannot be read");
        const unsigned char* frame = &stream[at];
        const size_t begin = static_cast<size_t>(MainDataBegin(frame, *header));
        const size_t size = MainDataSize(frame, *header);
        // MainDataBegin counts back from the end of the earlier frames' main data, so the start is
        // worked out before this frame's bytes are appended. With 1000 bytes so far, a begin of
        // 200, a size of 500 and 400 bytes carried by the frame, the data spans 800 to 1300 of
        // 1400.
        if (begin > mainSpace.size())
            Broken("LAME wrote main data before its stream");
        const size_t from = mainSpace.size() - begin;
        mainSpace.insert(mainSpace.end(), frame + header->headSize, frame + header->size);
        if (from + size > mainSpace.size())
            Broken("LAME wrote main data past its frame");
        frames.push_back({*header, {frame, frame + header->headSize},
                          {mainSpace.begin() + static_cast<long>(from), mainSpace.begin() + static_cast<long>(from + size)}});
        at += header->size;
    }
    return frames;
}

} // namespace

std::optional<EncodedChunk> EncodeChunk(const std::string& input, const EncoderSettings& settings, const Chunk& chunk,
                         const std::atomic<bool>& stop, std::atomic<int64_t>& read)
{
    WaveSource source(input);
    LameEncoder lame(source, settings, chunk.first);
    source.Seek(chunk.readFrom);
    std::vector<float> samples(static_cast<size_t>(BlockFrames * source.channels()));
    std::vector<unsigned char> stream;
    for (int64_t at = chunk.readFrom; at < chunk.readTo;) {
        // Checked once per block, so a stop takes effect after at most 8192 input frames.
        if (stop)
            return std::nullopt;
        const int64_t count = source.Read(samples.data(), std::min<int64_t>(BlockFrames, chunk.readTo - at));
        if (count == 0)
            throw EncodeError(ExitCode::InputUnreadable, "input file cannot be read: " + input + " (it ended early)");
        lame.Encode(samples.data(), static_cast<int>(count), stream);
        at += count;
        // Counts the pre-roll and the frames read past the range too, so the chunks' sum can
        // exceed the file's length.
        read += count;
    }
    lame.Flush(stream);

    EncodedChunk encoded;
    size_t start = 0;
    if (chunk.first) {
        encoded.infoTag = lame.InfoTag();
        // The tag's bytes lead the stream and are no audio frame, so splitting starts after them.
        start = encoded.infoTag.size();
    }
    std::vector<Mp3Frame> frames = SplitFrames(stream, start);
    // With 100 frames, 16 dropped, a range of 70 and an overlap of 8, 84 are available and 78 are
    // kept. Too few frames for the overlap only shorten it, but too few for the range are an
    // error. If the pre-roll alone exceeds the stream, available is negative and the check below
    // catches it.
    const int64_t available = static_cast<int64_t>(frames.size()) - chunk.dropFrames;
    const int64_t range = chunk.keepFrames < 0 ? available : chunk.keepFrames;
    if (available < range || range < 0)
        Broken("a chunk gave fewer frames than its range holds");
    const int64_t keep = std::min(available, range + chunk.overlapFrames);
    encoded.rangeFrames = static_cast<size_t>(range);
    encoded.frames.assign(std::make_move_iterator(frames.begin() + chunk.dropFrames),
                          std::make_move_iterator(frames.begin() + chunk.dropFrames + keep));
    return encoded;
}
