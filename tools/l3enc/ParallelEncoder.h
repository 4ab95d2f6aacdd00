#pragma once
// One file encoded on several threads: each chunk on its own LAME instance, the chunks' frames
// joined in order into one stream with one info tag, as one encoder would have written it.
// Joining runs in Step, on the driver's thread, so progress and Cancel work as in one run.
// A chunk's thread hands its range over to the join first and makes its overlap frames after,
// so the overlap, which most seams never use, is off the path that waits for the range. A thread
// with no planned chunk left cuts off the unread end of the chunk that has most left, so a
// processor slower than the others holds up the file for less.

#include "tools/l3enc/ChunkPlan.h"
#include "tools/l3enc/ChunkReach.h"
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
                    const ChunkPlan& plan, int64_t inputFrames, int frameSize, int delay,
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

    // A chunk as the threads share it.
    struct Job {
        Job(const Chunk& chunk, int frameSize, std::optional<size_t> next) : reach(chunk, frameSize), next(next) {}
        ChunkReach reach;
        std::optional<size_t> next; // the job joined after it; none at the file's end
        Overlap overlap;
    };

    void Work();
    // The job this thread takes next: a planned chunk, or the end cut off the chunk that will end
    // last; none when no work is left that pays off. Speed: the frames a second this thread read
    // in its last job, 0 before its first.
    std::optional<size_t> TakeJob(double speed);
    std::optional<size_t> CutLagging(double speed);
    // The job's range handed to the join, then its overlap made; or, where a chunk lags, the end
    // cut off it, which the thread takes on at once in place of the overlap. Sets speed to the
    // job's.
    std::optional<size_t> EncodeJob(size_t index, double& speed);
    // Hands the chunk's encoder over after up to its overlap's frames, fewer if the join stops
    // wanting them.
    void MakeOverlap(Job& job, std::unique_ptr<ChunkEncoder> encoder);
    void Join(size_t index, EncodedChunk& chunk);
    Mp3Frame NextOnDuty();
    // A chunk's encoder is no longer wanted: its thread stops, and what it made is freed.
    void Release(size_t index);
    void Finish();

    std::string input_;
    std::shared_ptr<ResampledStream> resampled_;
    EncoderSettings settings_;
    int64_t inputFrames_;
    int frameSize_;
    int delay_;
    std::atomic<int64_t> work_ = 0;
    OutputFile output_;
    std::vector<unsigned char> infoTag_;
    std::unique_ptr<ReservoirJoiner> joiner_;
    std::optional<size_t> onDuty_; // the job whose frames were joined last

    std::mutex mutex_;
    std::condition_variable changed_;
    // Planned chunks first, in order, then the ends cut off them; a deque, so a job stays where it
    // is while others are added.
    std::deque<Job> jobs_;
    size_t planned_;
    size_t ahead_; // the jobs started and not joined yet, at most, so memory stays bounded
    size_t nextToStart_ = 0;
    std::optional<size_t> nextToJoin_ = 0;
    size_t joined_ = 0;
    std::map<size_t, EncodedChunk> encoded_;
    std::exception_ptr failure_;
    std::atomic<bool> stop_ = false;
    std::atomic<int64_t> read_ = 0;
    std::latch created_{1};
    std::vector<std::thread> threads_;
};
