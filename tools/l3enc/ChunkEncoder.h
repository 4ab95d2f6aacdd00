#pragma once
// One chunk of a file, encoded on its own LAME instance through its own handle on the input.
// Its range starts and ends at frame boundaries. The encoder starts a few frames before the
// range (the pre-roll), so the transform's overlap and the psychoacoustic model reach the state
// a continuous run has there; those frames are dropped. It goes on a few frames past the range
// (the overlap), which the join can take in place of the next chunk's first frames until the
// bit reservoir of both agrees, and reads a few more, so its last frames see what follows.

#include "tools/l3enc/EncoderSettings.h"
#include "tools/l3enc/Mp3Frame.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Chunk {
    int64_t readFrom;  // the first input frame the encoder reads
    int64_t readTo;    // one past the last
    int dropFrames;    // MP3 frames of the pre-roll
    int64_t keepFrames; // MP3 frames of the range; -1: all to the stream's end
    int overlapFrames;  // frames kept past the range, which the next chunk's first ones can be
    bool first;        // its stream carries the info tag
};

struct EncodedChunk {
    std::vector<Mp3Frame> frames; // the range's, then the overlap's
    size_t rangeFrames = 0;
    std::vector<unsigned char> infoTag; // the first chunk's
};

// Raises EncodeError. Ends early, with nothing, when stop is set; adds the frames read to read.
std::optional<EncodedChunk> EncodeChunk(const std::string& input, const EncoderSettings& settings, const Chunk& chunk,
                         const std::atomic<bool>& stop, std::atomic<int64_t>& read);
