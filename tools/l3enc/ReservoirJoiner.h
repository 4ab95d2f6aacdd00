#pragma once
// Joins frames taken from several streams into one bit stream, the way one encoder would have
// written it: each frame's main data placed as early as the bit reservoir allows (never more
// than main_data_begin can reach back, never before the stream), its main_data_begin rewritten
// to match. A frame stays open until no later main data can reach into it, then is written.

#include "tools/l3enc/Mp3Frame.h"
#include "tools/l3enc/OutputFile.h"

#include <cstdint>
#include <deque>
#include <vector>

class ReservoirJoiner {
public:
    // The frames follow start bytes already in the output (the info tag's frame).
    ReservoirJoiner(OutputFile& output, int64_t start);

    // Raises std::logic_error when the main data does not fit: the reservoir its encoder assumed
    // is not there, which a frame that Fits, and every later one of its encoder, never meets.
    void Add(const Mp3Frame& frame);
    // Whether the frame's main data finds at least the reservoir its encoder gave it: from such
    // a frame on, every frame of the same encoder fits, since placing main data as early as
    // possible never leaves less reservoir than the encoder had.
    bool Fits(const Mp3Frame& frame) const;
    // Writes the frames still open and those not yet written.
    void Finish();

    int64_t frames() const { return static_cast<int64_t>(offsets_.size()); }
    // Where each frame starts in the output.
    const std::vector<int64_t>& offsets() const { return offsets_; }
    int64_t end() const { return written_; }
    // CRC-16 of every frame's bytes, as the info tag records it.
    uint16_t crc() const { return crc_; }

private:
    struct OpenFrame {
        std::vector<unsigned char> bytes;
        size_t headSize;
        int64_t slotStart; // in the main data's own count of bytes
        int64_t slotEnd() const { return slotStart + static_cast<int64_t>(bytes.size() - headSize); }
    };
    int64_t Reservoir() const;
    void Place(int64_t position, const std::vector<unsigned char>& data);
    void WriteFront();
    void WritePending();

    OutputFile& output_;
    std::deque<OpenFrame> open_;
    std::vector<int64_t> offsets_;
    std::vector<unsigned char> pending_; // finished frames, written out in large blocks
    int64_t written_;
    int64_t slotsEnd_ = 0; // the main data space of every frame added
    int64_t dataEnd_ = 0;  // the end of the main data placed
    int maxBegin_ = 511;
    uint16_t crc_ = 0;
};
