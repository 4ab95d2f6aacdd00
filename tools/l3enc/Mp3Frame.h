#pragma once
// What joining MP3 streams needs of a layer III frame: its size, the size of its side
// information, where its main data begins and how long that is. Frames with a CRC are not
// read: the encoder writes none, and a rewritten main_data_begin would break it.

#include <cstddef>
#include <optional>
#include <vector>

struct FrameHeader {
    size_t size;     // the whole frame, header included
    size_t headSize; // header and side information
    bool mpeg1;      // two granules a frame; otherwise MPEG-2 or 2.5, one
    int channels;

    // main_data_begin's field: 9 bits in MPEG-1, 8 in MPEG-2.
    int maxMainDataBegin() const { return mpeg1 ? 511 : 255; }
};

// The header at bytes, when it is a layer III one without a CRC.
std::optional<FrameHeader> ReadHeader(const unsigned char* bytes, size_t available);

// How many bytes before the side information's end the frame's main data begins.
int MainDataBegin(const unsigned char* frame, const FrameHeader& header);
void SetMainDataBegin(unsigned char* frame, const FrameHeader& header, int begin);
// The main data's bytes: the granules' part2_3 lengths together, rounded up to whole bytes.
size_t MainDataSize(const unsigned char* frame, const FrameHeader& header);

// A frame taken out of its stream: header and side information, and its main data.
struct Mp3Frame {
    FrameHeader header;
    std::vector<unsigned char> head;
    std::vector<unsigned char> mainData;
};
