// How files are cut for the threads: the ranges tile the file, each chunk starts its pre-roll
// where it can, and every chunk reads as many frames, within one frame, so no thread is left
// encoding alone at the end. A chunk that lags gives the end it has not read yet to a thread
// with nothing left to do: the two pieces tile its range and have about as much left to read.

#include "tools/l3enc/ChunkPlan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct PlanCase {
    std::string name;
    int64_t frames;
    int frameSize;
    int sampleRate;
    int threads;
    size_t chunks; // 0: one run
};

void PrintTo(const PlanCase& plan, std::ostream* out) { *out << plan.name; }

class ChunkPlanCut : public testing::TestWithParam<PlanCase> {};

TEST_P(ChunkPlanCut, TilesTheFileWithChunksThatReadAsMuch)
{
    const PlanCase& param = GetParam();
    const ChunkPlan plan = PlanChunks(param.frames, param.frameSize, param.sampleRate, param.threads);
    ASSERT_EQ(plan.chunks.size(), param.chunks);
    if (plan.chunks.empty()) {
        EXPECT_EQ(plan.threads, 1);
        return;
    }
    EXPECT_EQ(plan.threads, std::min<int>(param.threads, static_cast<int>(param.chunks)));
    int64_t start = 0, longest = 0, shortest = INT64_MAX;
    for (size_t i = 0; i < plan.chunks.size(); ++i) {
        const Chunk& chunk = plan.chunks[i];
        const bool last = i + 1 == plan.chunks.size();
        EXPECT_EQ(chunk.first, i == 0) << "chunk " << i;
        EXPECT_EQ(chunk.readFrom, start - int64_t{chunk.dropFrames} * param.frameSize) << "chunk " << i;
        EXPECT_EQ(chunk.dropFrames, std::min<int64_t>(16, start / param.frameSize)) << "chunk " << i;
        EXPECT_EQ(chunk.keepFrames < 0, last) << "chunk " << i;
        if (!last) {
            EXPECT_GT(chunk.keepFrames, 0) << "chunk " << i;
            start += chunk.keepFrames * param.frameSize;
            EXPECT_GT(chunk.readTo, start) << "chunk " << i;
            shortest = std::min(shortest, chunk.readTo - chunk.readFrom);
        }
        longest = std::max(longest, chunk.readTo - chunk.readFrom);
    }
    EXPECT_EQ(plan.chunks.back().readTo, param.frames);
    EXPECT_LT(start, param.frames);
    EXPECT_LE(longest - shortest, param.frameSize);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChunkPlanCut,
    testing::Values(PlanCase{"OneMinuteOn15Threads", 60L * 44100, 1152, 44100, 15, 15},
                    PlanCase{"TenMinutesOn15ThreadsInTwoRounds", 600L * 44100, 1152, 44100, 15, 30},
                    PlanCase{"OneMinuteOn2Threads", 60L * 48000, 1152, 48000, 2, 4},
                    PlanCase{"HalfRateFramesOn8Threads", 60L * 22050, 576, 22050, 8, 8},
                    PlanCase{"TwoSmallestChunksAndASample", 2 * 77L * 1152 + 1, 1152, 44100, 4, 3},
                    PlanCase{"TheSmallestChunkIsOneRun", 77L * 1152, 1152, 44100, 4, 0},
                    PlanCase{"OneThreadIsOneRun", 60L * 44100, 1152, 44100, 1, 0}),
    [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

struct CutCase {
    std::string name;
    size_t chunk;          // of the plan for one minute on four threads
    int64_t claimedFrames; // past the chunk's first frame read
    bool cut;
    double pace = 1; // the chunk's encoder's speed against the thread taking the cut
};

void PrintTo(const CutCase& cut, std::ostream* out) { *out << cut.name; }

class ChunkCut : public testing::TestWithParam<CutCase> {};

TEST_P(ChunkCut, SharesTheUnreadEndSoThatBothPiecesEndTogether)
{
    constexpr int FrameSize = 1152;
    constexpr int64_t Frames = 60L * 44100;
    const CutCase& param = GetParam();
    const ChunkPlan plan = PlanChunks(Frames, FrameSize, 44100, 4);
    const Chunk planned = plan.chunks.at(param.chunk);
    const bool last = param.chunk + 1 == plan.chunks.size();
    const int64_t claimed = planned.readFrom + param.claimedFrames * FrameSize + (param.claimedFrames > 0 ? 100 : 0);
    Chunk kept = planned;
    const std::optional<Chunk> end = CutChunk(kept, claimed, FrameSize, param.pace);
    ASSERT_EQ(end.has_value(), param.cut);
    if (!end) {
        EXPECT_EQ(kept.readTo, planned.readTo);
        return;
    }
    // The pieces tile the range, the cut on the frame grid past what was claimed.
    const int64_t cut = end->readFrom + int64_t{end->dropFrames} * FrameSize;
    EXPECT_EQ(cut % FrameSize, 0);
    EXPECT_GE(cut, claimed);
    EXPECT_EQ(RangeEnd(kept, FrameSize), cut);
    EXPECT_EQ(RangeEnd(*end, FrameSize), RangeEnd(planned, FrameSize));
    EXPECT_EQ(end->dropFrames, 16);
    EXPECT_GT(kept.readTo, cut);
    // The end is the file's end where the chunk was; the chunk then makes an overlap, as a
    // planned chunk before another does.
    EXPECT_EQ(end->keepFrames < 0, last);
    EXPECT_EQ(end->readTo, planned.readTo);
    EXPECT_EQ(end->overlapFrames, planned.overlapFrames);
    EXPECT_EQ(kept.overlapFrames, 8);
    EXPECT_EQ(kept.first, planned.first);
    EXPECT_FALSE(end->first);
    // Each takes as long, at its speed, within two frames.
    const double keptTakes = static_cast<double>(kept.readTo - std::max(claimed, planned.readFrom)) / param.pace;
    EXPECT_NEAR(keptTakes, static_cast<double>(end->readTo - end->readFrom), 2 * FrameSize / param.pace);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, ChunkCut,
    testing::Values(CutCase{"FirstChunkUnread", 0, 0, true}, CutCase{"MiddleChunkMostlyRead", 1, 400, true},
                    CutCase{"LastChunkMidFrame", 3, 500, true}, CutCase{"TooLittleLeftToPay", 2, 558, false},
                    CutCase{"ReadToItsEnd", 1, 700, false},
                    CutCase{"AtHalfTheSpeed", 1, 300, true, 0.5}, CutCase{"LastAtAQuarter", 3, 200, true, 0.25},
                    CutCase{"TwiceAsFast", 2, 100, true, 2}, CutCase{"TooFastToPay", 2, 490, false, 4}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

} // namespace
