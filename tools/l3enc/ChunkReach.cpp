#include "tools/l3enc/ChunkReach.h"

#include <algorithm>

ChunkReach::ChunkReach(const Chunk& chunk, int frameSize)
    : chunk_(chunk), frameSize_(frameSize), claimed_(chunk.readFrom)
{
}

int64_t ChunkReach::Claim(int64_t at, int64_t wanted)
{
    const std::lock_guard lock(mutex_);
    const int64_t frames = std::clamp<int64_t>(chunk_.readTo - at, 0, wanted);
    claimed_ = std::max(claimed_, at + frames);
    return frames;
}

int64_t ChunkReach::unclaimed() const
{
    const std::lock_guard lock(mutex_);
    return std::max<int64_t>(0, RangeEnd(chunk_, frameSize_) - claimed_);
}

std::optional<Chunk> ChunkReach::Cut()
{
    const std::lock_guard lock(mutex_);
    return CutChunk(chunk_, claimed_, frameSize_);
}

Chunk ChunkReach::chunk() const
{
    const std::lock_guard lock(mutex_);
    return chunk_;
}
