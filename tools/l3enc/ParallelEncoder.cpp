#include "tools/l3enc/ParallelEncoder.h"

#include "tools/l3enc/CancelSignals.h"
#include "tools/l3enc/InfoTag.h"

#include <chrono>
#include <stdexcept>

namespace {

// How long a Step waits for the next chunk before it hands control back to the driver.
constexpr std::chrono::milliseconds StepWait(50);

} // namespace

ParallelEncoder::ParallelEncoder(const std::string& input, const std::string& output, const EncoderSettings& settings,
                                 const ChunkPlan& plan, int64_t inputFrames, int frameSize, int delay,
                                 const std::vector<unsigned char>& id3Tag, std::shared_ptr<ResampledStream> resampled)
    : input_(input), resampled_(std::move(resampled)), settings_(settings), inputFrames_(inputFrames),
      frameSize_(frameSize), delay_(delay), output_(output, id3Tag), planned_(plan.chunks.size()),
      ahead_(static_cast<size_t>(2 * plan.threads))
{
    for (size_t i = 0; i < plan.chunks.size(); ++i) {
        const Chunk& chunk = plan.chunks[i];
        jobs_.emplace_back(chunk, frameSize_, i + 1 < plan.chunks.size() ? std::optional(i + 1) : std::nullopt);
        work_ += chunk.readTo - chunk.readFrom;
    }
    // A thread that starts on its chunk at once can take the processor of the thread creating
    // the rest, which then waits, and the last chunks start late: they all start once all exist.
    for (int i = 0; i < plan.threads; ++i)
        threads_.emplace_back([this] {
            created_.wait();
            Work();
        });
    created_.count_down();
}

ParallelEncoder::~ParallelEncoder()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (resampled_)
        resampled_->Stop();
    for (std::thread& thread : threads_)
        thread.join();
}

void ParallelEncoder::Work()
{
    double speed = 0;
    std::optional<size_t> index = TakeJob(speed);
    while (index) {
        try {
            index = EncodeJob(*index, speed);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            stop_ = true;
            // The failed job is not taken again: TakeJob, now stopped, ends the thread.
            index.reset();
        }
        changed_.notify_all();
        if (!index)
            index = TakeJob(speed);
    }
}

std::optional<size_t> ParallelEncoder::TakeJob(double speed)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stop_ || nextToStart_ == planned_ || nextToStart_ < joined_ + ahead_; });
    if (stop_)
        return std::nullopt;
    if (nextToStart_ < planned_)
        return nextToStart_++;
    return CutLagging(speed);
}

std::optional<size_t> ParallelEncoder::CutLagging(double speed)
{
    // The chunk at work that will end last, by what it has left to read at the speed it reads
    // (this thread's, for one that has not read a block yet). One that is encoded was read to
    // its end.
    std::optional<size_t> lagging;
    double latest = 0;
    for (size_t i = 0; i < jobs_.size(); ++i) {
        const double own = jobs_[i].reach.speed();
        const double pace = own > 0 ? own : speed > 0 ? speed : 1;
        if (const double left = static_cast<double>(jobs_[i].reach.unclaimed()) / pace; left > latest) {
            lagging = i;
            latest = left;
        }
    }
    if (!lagging)
        return std::nullopt;
    Job& job = jobs_[*lagging];
    const int64_t readTo = job.reach.chunk().readTo;
    const std::optional<Chunk> end = job.reach.Cut(speed);
    if (!end)
        return std::nullopt;
    work_ += job.reach.chunk().readTo - readTo + end->readTo - end->readFrom;
    jobs_.emplace_back(*end, frameSize_, job.next);
    job.next = jobs_.size() - 1;
    return jobs_.size() - 1;
}

std::optional<size_t> ParallelEncoder::EncodeJob(size_t index, double& speed)
{
    Job* job = nullptr;
    {
        const std::lock_guard lock(mutex_);
        job = &jobs_[index];
    }
    std::optional<EncodedChunk> chunk = EncodeChunk(input_, settings_, job->reach, resampled_, stop_, read_);
    if (!chunk)
        return std::nullopt;
    speed = job->reach.speed();
    std::unique_ptr<ChunkEncoder> encoder = std::move(chunk->encoder);
    std::optional<size_t> cut;
    {
        const std::lock_guard lock(mutex_);
        encoded_.emplace(index, std::move(*chunk));
        if (nextToStart_ == planned_)
            cut = CutLagging(speed);
        // The join makes the overlap's frames itself, should its seam need them.
        if (cut) {
            job->overlap.encoder = std::move(encoder);
            job->overlap.handedOver = true;
        }
    }
    changed_.notify_all();
    if (!cut)
        MakeOverlap(*job, std::move(encoder));
    return cut;
}

void ParallelEncoder::MakeOverlap(Job& job, std::unique_ptr<ChunkEncoder> encoder)
{
    Overlap& overlap = job.overlap;
    const int overlapFrames = job.reach.chunk().overlapFrames;
    for (int made = 0; made < overlapFrames; ++made) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_ || !overlap.wanted)
                break;
        }
        std::optional<Mp3Frame> frame = encoder->NextFrame();
        if (!frame)
            break;
        {
            const std::lock_guard lock(mutex_);
            // The join may have found its seam while this frame was made.
            if (!overlap.wanted)
                break;
            overlap.frames.push_back(std::move(*frame));
        }
        changed_.notify_all();
    }
    const std::lock_guard lock(mutex_);
    if (overlap.wanted)
        overlap.encoder = std::move(encoder);
    overlap.handedOver = true;
}

bool ParallelEncoder::Step()
{
    // A cancelled run is never finished: its driver ends it.
    if (CancelRequested()) {
        stop_ = true;
        return true;
    }
    EncodedChunk chunk;
    const size_t index = *nextToJoin_;
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, StepWait, [&] { return failure_ || encoded_.count(index) > 0; });
        if (failure_)
            std::rethrow_exception(failure_);
        const auto found = encoded_.find(index);
        if (found == encoded_.end())
            return true;
        chunk = std::move(found->second);
        encoded_.erase(found);
        // An encoded chunk is cut no more: what follows it is settled.
        nextToJoin_ = jobs_[index].next;
        ++joined_;
    }
    changed_.notify_all();
    if (!joiner_) {
        infoTag_ = std::move(chunk.infoTag);
        // The tag's frame is written last, once the whole stream is known.
        output_.Write(std::vector<unsigned char>(infoTag_.size()).data(), infoTag_.size());
        joiner_ = std::make_unique<ReservoirJoiner>(output_, static_cast<int64_t>(infoTag_.size()));
    }
    Join(index, chunk);
    if (nextToJoin_)
        return true;
    Finish();
    return false;
}

void ParallelEncoder::Join(size_t index, EncodedChunk& chunk)
{
    // The seam is the first frame where this chunk's encoder assumed no more reservoir than the
    // joined stream has; until then the encoder on duty, whose frames were joined last, goes on
    // with the same audio: its overlap first, then as far past it as the seam needs. A chunk
    // none of whose frames meets the reservoir is passed over, the encoder on duty going on
    // through it as one run does, so every input one run encodes joins.
    size_t seam = 0;
    while (seam < chunk.frames.size() && !joiner_->Fits(chunk.frames[seam])) {
        joiner_->Add(NextOnDuty());
        ++seam;
    }
    if (seam == chunk.frames.size()) {
        Release(index);
        return;
    }
    for (size_t i = seam; i < chunk.frames.size(); ++i)
        joiner_->Add(chunk.frames[i]);
    if (onDuty_)
        Release(*onDuty_);
    onDuty_ = index;
}

Mp3Frame ParallelEncoder::NextOnDuty()
{
    if (!onDuty_)
        throw std::logic_error("frame " + std::to_string(joiner_->frames()) + ": no encoder goes on to the seam");
    std::unique_lock lock(mutex_);
    Overlap& overlap = jobs_[*onDuty_].overlap;
    changed_.wait(lock, [&] { return failure_ || !overlap.frames.empty() || overlap.handedOver; });
    if (failure_)
        std::rethrow_exception(failure_);
    if (!overlap.frames.empty()) {
        Mp3Frame frame = std::move(overlap.frames.front());
        overlap.frames.pop_front();
        return frame;
    }
    lock.unlock();
    // Past the overlap its thread made, the join has the encoder go on a frame at a time.
    std::optional<Mp3Frame> frame = overlap.encoder->NextFrame();
    if (!frame)
        throw std::logic_error("frame " + std::to_string(joiner_->frames()) + ": no encoder goes on to the seam");
    return std::move(*frame);
}

void ParallelEncoder::Release(size_t index)
{
    const std::lock_guard lock(mutex_);
    Overlap& overlap = jobs_[index].overlap;
    overlap.wanted = false;
    overlap.frames.clear();
    overlap.encoder.reset();
}

void ParallelEncoder::Finish()
{
    // A stream passed over to its end leaves the encoder on duty at its end too.
    if (onDuty_) {
        std::unique_lock lock(mutex_);
        Overlap& overlap = jobs_[*onDuty_].overlap;
        changed_.wait(lock, [&] { return failure_ || overlap.handedOver; });
        if (failure_)
            std::rethrow_exception(failure_);
        if (!overlap.frames.empty() || (overlap.encoder && overlap.encoder->NextFrame()))
            throw std::logic_error("the encoder on duty goes on past the last chunk");
    }
    joiner_->Finish();
    const int64_t samples = joiner_->frames() * frameSize_;
    if (!infoTag_.empty()) {
        CompleteInfoTag(infoTag_, {joiner_->frames(), joiner_->end(), joiner_->offsets(), delay_,
                                   static_cast<int>(samples - delay_ - inputFrames_), joiner_->crc()});
        output_.WriteAt(0, infoTag_.data(), infoTag_.size());
    }
    output_.Commit();
}

double ParallelEncoder::progress() const
{
    return work_ > 0 ? static_cast<double>(read_) / static_cast<double>(work_) : 0;
}
