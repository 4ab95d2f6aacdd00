#pragma once
// An encoder's MP3 stream cut into frames as it is written, each frame's main data taken out of
// the bit reservoir. The bytes come in any pieces; a frame is given out once all its bytes are in,
// since by then its main data is too.

#include "tools/l3enc/Mp3Frame.h"

#include <deque>
#include <vector>

class FrameSplitter {
public:
    // Raises EncodeError (EncoderFailed) for bytes that are no layer III frames.
    void Add(const unsigned char* bytes, size_t count);
    // Whether bytes of a frame not yet whole are left.
    bool partial() const { return !pending_.empty(); }

    std::deque<Mp3Frame>& frames() { return frames_; }

private:
    void Split(const unsigned char* frame, const FrameHeader& header);

    std::vector<unsigned char> pending_;   // the start of the next frame
    std::vector<unsigned char> mainSpace_; // the latest frames' main data bytes, in stream order
    std::deque<Mp3Frame> frames_;
};
