#pragma once
// One file encoded on several threads: each chunk on its own LAME instance, the chunks' frames
// joined in order into one stream with one info tag, as one encoder would have written it.
// Joining runs in Step, on the driver's thread, so progress and Cancel work as in one run.
// A chunk's thread hands its range over to the join first and makes its overlap frames after,
// so the overlap, which most seams never use, is off the path that waits for the range.

#include "tools/l3enc/ChunkPlan.h"
#include "tools/l3enc/Encoding.h"
#include "tools/l3enc/OutputFile.h"
#include "tools/l3enc/ReservoirJoiner.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class ParallelEncoder : public Encoding {
public:
    // Raises EncodeError for the output; the input and the settings are checked by the caller.
    // The output starts with id3Tag. With a resampled stream, the plan's chunks are of its frames.
    ParallelEncoder(const std::string& input, const std::string& output, const EncoderSettings& settings,
                    ChunkPlan plan, int64_t inputFrames, int frameSize, int delay,
                    const std::vector<unsigned char>& id3Tag, std::shared_ptr<ResampledStream> resampled);
    // Stops every thread at once; without a finished Step, no output is left.
    ~ParallelEncoder() override;

    bool Step() override;
    double progress() const override;

private:
    // What a chunk's thread makes past the range, for the join; the encoder itself once the
    // thread is done with it.
    struct Overlap {
        std::deque<Mp3Frame> frames;
        std::unique_ptr<ChunkEncoder> encoder;
        bool handedOver = false;
        bool wanted = true; // false once the join has found the seam after it
    };

    void Work();
    // Hands the chunk's encoder over after up to its overlap's frames, fewer if the join stops
    // wanting them.
    void MakeOverlap(size_t index, std::unique_ptr<ChunkEncoder> encoder);
    void Join(EncodedChunk& chunk);
    Mp3Frame NextOnDuty();
    // A chunk's encoder is no longer wanted: its thread stops, and what it made is freed.
    void Release(size_t index);
    void Finish();

    std::string input_;
    std::shared_ptr<ResampledStream> resampled_;
    EncoderSettings settings_;
    ChunkPlan plan_;
    int64_t inputFrames_;
    int frameSize_;
    int delay_;
    int64_t work_ = 0;
    OutputFile output_;
    std::vector<unsigned char> infoTag_;
    std::unique_ptr<ReservoirJoiner> joiner_;
    std::optional<size_t> onDuty_; // the chunk whose frames were joined last

    std::mutex mutex_;
    std::condition_variable changed_;
    size_t nextToStart_ = 0;
    size_t nextToJoin_ = 0;
    std::map<size_t, EncodedChunk> encoded_;
    std::vector<Overlap> overlaps_;
    std::exception_ptr failure_;
    std::atomic<bool> stop_ = false;
    std::atomic<int64_t> read_ = 0;
    std::latch created_{1};
    std::vector<std::thread> threads_;
};
