#pragma once
// How a file is cut into chunks for encoding on several threads: at frame boundaries, one per
// thread while that keeps each chunk between a few seconds and a bound that keeps memory small.

#include "tools/l3enc/ChunkEncoder.h"

#include <cstdint>
#include <optional>
#include <vector>

struct ChunkPlan {
    std::vector<Chunk> chunks;
    int threads;
};

// Threads 0: one per online processor; never more than 32. Fewer than two chunks: encode as one run.
ChunkPlan PlanChunks(int64_t frames, int frameSize, int sampleRate, int threads);

// One past the input frame where the chunk's range ends.
int64_t RangeEnd(const Chunk& chunk, int frameSize);

// The end of a chunk's range from claimed on, which its encoder has not read yet, cut off as a
// chunk of its own for a thread that has nothing left to do: the two share out the rest so that
// both end together, the new one with its own pre-roll, where the chunk's encoder reads at pace
// times the other thread's speed. Nothing when the rest is too short for that to pay off. The
// chunk is left with the range before the cut, read on as far past it as a planned chunk reads,
// and its overlap.
std::optional<Chunk> CutChunk(Chunk& chunk, int64_t claimed, int frameSize, double pace);
