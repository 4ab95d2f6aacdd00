#include "tools/l3enc/ChunkPlan.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr int MaxThreads = 32;
constexpr int MinChunkSeconds = 2;
// Chunks wait, encoded, until the ones before them are joined: this bounds what they hold.
constexpr int MaxChunkSeconds = 20;
// Enough for the transform's overlap and the psychoacoustic model's memory to settle, and for the
// reservoir to come near the state a continuous run has there.
constexpr int PreRollFrames = 16;
// Frames past the range that the chunk's own thread makes, in which the join can move the seam to
// where the next chunk's reservoir is no fuller than the joined stream's.
constexpr int OverlapFrames = 8;
// Enough for LAME's look-ahead past the last frame of the range, so the range's frames are all
// made from one read.
constexpr int LookAheadFrames = 3;
// A cut must save its chunk at least this many frames more than it costs: the new chunk's pre-roll
// and the look-ahead the cut chunk then reads.
constexpr int MinCutFrames = 6;

int64_t RoundUp(int64_t value, int64_t step) { return (value + step - 1) / step * step; }

int OnlineProcessors() { return static_cast<int>(std::clamp(::sysconf(_SC_NPROCESSORS_ONLN), 1L, long{MaxThreads})); }

} // namespace

ChunkPlan PlanChunks(int64_t frames, int frameSize, int sampleRate, int threads)
{
    threads = threads == 0 ? OnlineProcessors() : std::min(threads, MaxThreads);
    // As many chunks as keep each under the bound, made a multiple of the threads so that no
    // thread is left with a last round of its own; none under the smallest chunk.
    const int64_t minChunk = RoundUp(int64_t{MinChunkSeconds} * sampleRate, frameSize);
    const int64_t maxChunk = int64_t{MaxChunkSeconds} * sampleRate;
    const int64_t rounds = std::max<int64_t>(1, (frames + maxChunk * threads - 1) / (maxChunk * threads));
    const int64_t length = std::max(minChunk, RoundUp((frames + rounds * threads - 1) / (rounds * threads), frameSize));
    const int64_t count = threads > 1 ? frames / length + (frames % length != 0) : 1;
    if (count < 2)
        return {{}, 1};
    // Every chunk reads as much: the first, which has no pre-roll, and the last, which reads
    // nothing past its range, have longer ranges by as much.
    const int64_t preRoll = int64_t{PreRollFrames} * frameSize;
    const int64_t lookAhead = int64_t{LookAheadFrames} * frameSize;
    const int64_t read = RoundUp((frames + (count - 1) * (preRoll + lookAhead) + count - 1) / count, frameSize);
    ChunkPlan plan{{}, static_cast<int>(std::min<int64_t>(threads, count))};
    int64_t start = 0;
    for (int64_t chunk = 0; chunk < count; ++chunk) {
        const bool last = chunk == count - 1;
        const int64_t range = last ? frames - start : read - (chunk == 0 ? 0 : preRoll) - lookAhead;
        const int64_t drop = std::min<int64_t>(PreRollFrames, start / frameSize);
        plan.chunks.push_back({start - drop * frameSize, last ? frames : start + range + lookAhead,
                               static_cast<int>(drop), last ? -1 : range / frameSize, last ? 0 : OverlapFrames,
                               chunk == 0});
        start += range;
    }
    return plan;
}

int64_t RangeEnd(const Chunk& chunk, int frameSize)
{
    return chunk.keepFrames < 0 ? chunk.readTo
                                : chunk.readFrom + (chunk.dropFrames + chunk.keepFrames) * int64_t{frameSize};
}

std::optional<Chunk> CutChunk(Chunk& chunk, int64_t claimed, int frameSize, double pace)
{
    const int64_t rangeStart = chunk.readFrom + int64_t{chunk.dropFrames} * frameSize;
    const int64_t unread = RoundUp(std::max(claimed, rangeStart), frameSize);
    const int64_t rest = (RangeEnd(chunk, frameSize) - unread) / frameSize;
    // Both end together when the chunk's encoder, reading on past the cut, takes as long as the
    // new one with its pre-roll, which reads on too unless it ends the file.
    const bool last = chunk.keepFrames < 0;
    const double newReads = PreRollFrames + (last ? 0 : LookAheadFrames);
    const auto taken =
        static_cast<int64_t>((static_cast<double>(rest + LookAheadFrames) - pace * newReads) / (1 + pace));
    if (taken < MinCutFrames)
        return std::nullopt;
    const int64_t cut = unread + (rest - taken) * frameSize;
    const Chunk after{cut - int64_t{PreRollFrames} * frameSize,
                      chunk.readTo,
                      PreRollFrames,
                      last ? -1 : (RangeEnd(chunk, frameSize) - cut) / frameSize,
                      chunk.overlapFrames,
                      false};
    chunk.readTo = cut + int64_t{LookAheadFrames} * frameSize;
    chunk.keepFrames = (cut - rangeStart) / frameSize;
    chunk.overlapFrames = OverlapFrames;
    return after;
}
