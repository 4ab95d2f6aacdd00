#pragma once
// How a file is cut into chunks for encoding on several threads: at frame boundaries, one per
// thread while that keeps each chunk between a few seconds and a bound that keeps memory small.

#include "tools/l3enc/ChunkEncoder.h"

#include <cstdint>
#include <vector>

struct ChunkPlan {
    std::vector<Chunk> chunks;
    int threads;
};

// Threads 0: one per online processor; never more than 32. Fewer than two chunks: encode as one run.
ChunkPlan PlanChunks(int64_t frames, int frameSize, int sampleRate, int threads);
