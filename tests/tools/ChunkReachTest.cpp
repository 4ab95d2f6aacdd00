// A chunk's encoder claims its input a block at a time while another thread may cut off the end
// it has not claimed: a claim never reaches past the chunk's reading, before a cut or after it,
// and a cut never takes what was claimed.

#include "tools/l3enc/ChunkReach.h"

#include <gtest/gtest.h>

namespace {

constexpr int FrameSize = 1152;
constexpr int64_t Frames = 60L * 44100;

Chunk LastOfFour() { return PlanChunks(Frames, FrameSize, 44100, 4).chunks.back(); }

// Claims blocks of the given size from where the chunk starts until none is left; where they end.
int64_t ClaimAll(ChunkReach& reach, int64_t from, int64_t block)
{
    for (int64_t frames = reach.Claim(from, block); frames > 0; frames = reach.Claim(from, block))
        from += frames;
    return from;
}

TEST(ChunkReach, ClaimsEndWhereTheChunkReadsTo)
{
    ChunkReach reach(LastOfFour(), FrameSize);
    EXPECT_EQ(ClaimAll(reach, reach.chunk().readFrom, 2304), Frames);
    EXPECT_EQ(reach.unclaimed(), 0);
    EXPECT_FALSE(reach.Cut(0));
}

TEST(ChunkReach, ACutTakesOnlyWhatIsNotClaimedAndTheClaimsStopAtIt)
{
    const Chunk planned = LastOfFour();
    ChunkReach reach(planned, FrameSize);
    int64_t at = planned.readFrom;
    while (at < (planned.readFrom + Frames) / 2)
        at += reach.Claim(at, 2304);
    const int64_t before = reach.unclaimed();
    EXPECT_EQ(before, Frames - at);
    const std::optional<Chunk> end = reach.Cut(0);
    ASSERT_TRUE(end);
    EXPECT_GE(end->readFrom + int64_t{end->dropFrames} * FrameSize, at);
    EXPECT_EQ(end->readTo, Frames);
    EXPECT_LT(reach.unclaimed(), before);
    // The rest of the claims end where the chunk now reads to, past the cut by its look-ahead.
    EXPECT_EQ(ClaimAll(reach, at, 2304), reach.chunk().readTo);
    EXPECT_LT(reach.chunk().readTo, Frames);
}

} // namespace
