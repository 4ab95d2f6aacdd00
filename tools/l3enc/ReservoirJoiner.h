#pragma once
// Joins frames taken from several streams into one bit stream, the way one encoder would have
// written it: each frame's main data placed as early as the bit reservoir allows (never more
// than main_data_begin can reach back, never before the stream), its main_data_begin rewritten
// to match. A frame stays open until no later main data can reach into it; frames are written out
// in large blocks once no open frame is among them.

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

    // The frames added so far.
    int64_t frames() const { return static_cast<int64_t>(offsets_.size()); }
    // Where each frame starts in the output.
    const std::vector<int64_t>& offsets() const { return offsets_; }
    int64_t end() const { return written_; }
    // CRC-16 of every frame's bytes, as the info tag records it.
    uint16_t crc() const { return crc_; }

private:
    // A frame in pending_ whose main data space later frames may still fill.
    struct OpenFrame {
        size_t at; // where its bytes start in pending_
        size_t headSize;
        int64_t slotStart; // in the main data's own count of bytes
        int64_t slotEnd;
    };
    int64_t Reservoir() const;
    void Place(int64_t position, const std::vector<unsigned char>& data);
    // Writes out the frames before the first open one.
    void WriteFinished();

    OutputFile& output_;
    std::deque<OpenFrame> open_;
    std::vector<int64_t> offsets_;
    // The frames not written out yet, the finished ones first, then the open ones.
    std::vector<unsigned char> pending_;
    int64_t written_;      // the output's bytes before pending_
    int64_t slotsEnd_ = 0; // the main data space of every frame added
    int64_t dataEnd_ = 0;  // the end of the main data placed
    int maxBegin_ = 511;
    uint16_t crc_ = 0;
};
