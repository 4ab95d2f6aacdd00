/*
 * Shares one chunk's range between the encoder that claims blocks of it and threads that cut off
 * its unclaimed end. One mutex guards the range, the claim mark and the timings, so a cut falls
 * only on input not yet claimed.
 */
#include "tools/l3enc/ChunkReach.h"

#include <algorithm>

ChunkReach::ChunkReach(const Chunk& chunk, int frameSize)
    : chunk_(chunk), frameSize_(frameSize), claimed_(chunk.readFrom)
{
}

int64_t ChunkReach::Claim(int64_t at, int64_t wanted)
{
    const std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    if (claimed_ == chunk_.readFrom)
        firstClaim_ = now;
    lastClaim_ = now;
    // The block claimed now is not read yet, so only frames before at count towards the speed.
    readByLastClaim_ = at - chunk_.readFrom;
    const int64_t frames = std::clamp<int64_t>(chunk_.readTo - at, 0, wanted);
    claimed_ = std::max(claimed_, at + frames);
    return frames;
}

int64_t ChunkReach::unclaimed() const
{
    const std::lock_guard lock(mutex_);
    return std::max<int64_t>(0, RangeEnd(chunk_, frameSize_) - claimed_);
}

double ChunkReach::speed() const
{
    const std::lock_guard lock(mutex_);
    return Speed();
}

// Callers hold mutex_, which is not recursive, so Cut uses this and not speed().
double ChunkReach::Speed() const
{
    const std::chrono::duration<double> elapsed = lastClaim_ - firstClaim_;
    return elapsed.count() > 0 ? static_cast<double>(readByLastClaim_) / elapsed.count() : 0;
}

std::optional<Chunk> ChunkReach::Cut(double speed)
{
    const std::lock_guard lock(mutex_);
    // Where either speed is not known yet, the two are taken as alike.
    const double own = Speed();
    const double pace = own > 0 && speed > 0 ? std::clamp(own / speed, 0.25, 4.0) : 1.0;
    return CutChunk(chunk_, claimed_, frameSize_, pace);
}

Chunk ChunkReach::chunk() const
{
    const std::lock_guard lock(mutex_);
    return chunk_;
}
