#pragma once
// The info tag frame at the start of the stream (the Xing header with LAME's extension), which
// tells players the frame count, the byte count, where to seek and how many samples of the
// decoded stream are the encoder's delay and padding, so a gapless decoder gives back exactly the
// input's samples.

#include <cstddef>
#include <cstdint>
#include <vector>

struct StreamFigures {
    int64_t frames;               // audio frames, the tag's own not counted
    int64_t bytes;                // the whole stream, the tag's frame included
    std::vector<int64_t> offsets; // where each audio frame starts
    int delay;                    // samples
    int padding;                  // samples
    uint16_t musicCrc;            // of the audio frames' bytes
};

// Puts the whole stream's figures into a tag frame LAME made for part of it.
void CompleteInfoTag(std::vector<unsigned char>& tag, const StreamFigures& figures);

// The CRC-16 the tag uses (polynomial 0x8005, bits reflected), continued from crc.
uint16_t Crc16(const unsigned char* bytes, size_t count, uint16_t crc);
