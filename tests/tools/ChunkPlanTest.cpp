// How files are cut for the threads: the ranges tile the file, each chunk starts its pre-roll
// where it can, and every chunk reads as many frames, within one frame, so no thread is left
// encoding alone at the end.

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

} // namespace
