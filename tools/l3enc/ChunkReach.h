#pragma once
// How far a chunk's encoder reads while it encodes. It claims its input a block at a time, and a
// thread that has nothing left to do can cut off the part of the range not claimed yet, to encode
// it itself: a processor slower than the others (busy with other work, or a slower kind of core)
// then holds up the whole file for much less.

#include "tools/l3enc/ChunkPlan.h"

#include <chrono>
#include <mutex>

class ChunkReach {
public:
    ChunkReach(const Chunk& chunk, int frameSize);

    // Of wanted frames from at, those the encoder may read now; none once it has read to its end.
    int64_t Claim(int64_t at, int64_t wanted);
    // The frames of the range not claimed yet.
    int64_t unclaimed() const;
    // Input frames a second its encoder has read so far; 0 before it has read a block.
    double speed() const;
    // The range's unclaimed end, cut off as a chunk of its own when that pays off, for a thread
    // that reads speed frames a second.
    std::optional<Chunk> Cut(double speed);
    // As it stands: after the last claim, as it is encoded.
    Chunk chunk() const;

private:
    using Clock = std::chrono::steady_clock;

    double Speed() const;

    mutable std::mutex mutex_;
    Chunk chunk_;
    int frameSize_;
    int64_t claimed_;
    // The first claim, and the frames read and the time at the latest: the encoder reads each
    // block it claims before it claims the next.
    Clock::time_point firstClaim_;
    Clock::time_point lastClaim_;
    int64_t readByLastClaim_ = 0;
};
