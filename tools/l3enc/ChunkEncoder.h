#pragma once
// One chunk of a file, encoded on its own LAME instance through its own handle on the input, or
// on the input resampled whole, which all chunks share.
// Its range starts and ends at frame boundaries. The encoder starts a few frames before the
// range (the pre-roll), so the transform's overlap and the psychoacoustic model reach the state
// a continuous run has there; those frames are dropped. It reads a few frames past the range, so
// the range's last frames see what follows. The encoder is kept, unflushed: it goes on past the
// range (the overlap), and the join can take those frames in place of the next chunk's first ones
// until the bit reservoir of both agrees.

#include "tools/l3enc/EncoderSettings.h"
#include "tools/l3enc/FrameSplitter.h"
#include "tools/l3enc/LameEncoder.h"
#include "tools/l3enc/ResampledStream.h"
#include "tools/l3enc/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChunkReach;

struct Chunk {
    int64_t readFrom;   // the first input frame the encoder reads
    int64_t readTo;     // one past the last it reads before the range's frames are taken
    int dropFrames;     // MP3 frames of the pre-roll
    int64_t keepFrames; // MP3 frames of the range; -1: all to the stream's end
    int overlapFrames;  // frames made past the range, which the next chunk's first ones can be
    bool first;         // its stream carries the info tag
};

// A chunk's LAME instance, which goes on past the chunk through the rest of the input.
class ChunkEncoder {
public:
    // Raises EncodeError. With a resampled stream, the chunk is of its frames, read from it.
    ChunkEncoder(const std::string& input, const EncoderSettings& settings, const Chunk& chunk,
                 std::shared_ptr<ResampledStream> resampled);

    // Reads the chunk's input as far as reach lets it; false when stop came first. Adds the frames
    // read to read.
    bool Encode(const std::atomic<bool>& stop, std::atomic<int64_t>& read, ChunkReach& reach);
    // The next frame of the stream past the pre-roll, reading more of the input when the frames
    // read so far are all taken; nothing past the stream's end.
    std::optional<Mp3Frame> NextFrame();
    // After Encode, the first chunk's: the info tag frame LAME made for the stream; empty where
    // its frames are too small to hold one.
    const std::vector<unsigned char>& infoTag() const { return infoTag_; }

private:
    void EncodeBlock(int64_t frames);
    int64_t ReadBlock(int64_t frames);
    void Flush();

    SoundSource source_;
    std::shared_ptr<ResampledStream> resampled_;
    int64_t end_; // the frames of what it reads
    LameEncoder lame_;
    FrameSplitter splitter_;
    std::vector<float> samples_;
    std::vector<unsigned char> mp3_;
    int64_t at_; // the next input frame to read
    int toDrop_;
    bool first_;
    std::vector<unsigned char> infoTag_;
    bool flushed_ = false;
};

struct EncodedChunk {
    std::vector<Mp3Frame> frames;          // the range's
    std::vector<unsigned char> infoTag;    // the first chunk's
    std::unique_ptr<ChunkEncoder> encoder; // for the frames after these
};

// The chunk's range encoded, as far as reach lets it. Raises EncodeError, and std::logic_error
// when the chunk's stream is shorter than its range.
// Ends early, with nothing, when stop is set; adds the frames read to read.
std::optional<EncodedChunk> EncodeChunk(const std::string& input, const EncoderSettings& settings, ChunkReach& reach,
                                        const std::shared_ptr<ResampledStream>& resampled,
                                        const std::atomic<bool>& stop, std::atomic<int64_t>& read);
