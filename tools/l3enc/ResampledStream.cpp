/*
 * Resamples a sound file into a temporary file while other threads read the result. Each channel's
 * thread runs Resample, which reads the input, picks out its channel and passes what the resampler
 * makes to Append; Append writes it to the channel's part of the file and then raises that
 * channel's count in written_. Read waits on those counts and interleaves the parts again. The
 * mutex guards the counts, the stop flag and the first failure, while file access goes on outside
 * it, each call with its own offset.
 */
#include "tools/l3enc/ResampledStream.h"

#include "platform/rtl/FolderPath.h"
#include "platform/rtl/ProgramModule.h"
#include "tools/l3enc/EncodeError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int BlockFrames = 8192;

void Check(const char* failure)
{
    if (failure)
        throw EncodeError(ExitCode::EncoderFailed, std::string("the encoder failed (the resampler: ") + failure + ")");
}

// Loaded only for an input that is resampled, before the stream's threads start.
TOpenResampler* ResamplerModule()
{
    std::string failure;
    const void* entry = LoadProgramModule({SONVALE_RESAMPLER_MODULE_INSTALLED, SONVALE_RESAMPLER_MODULE_BUILT},
                                          OpenResamplerSymbol, failure);
    if (!entry)
        throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (its resampler did not load: " + failure + ")");
    // The symbol is a pointer variable, so its address is read through once to get the function.
    return *static_cast<TOpenResampler* const*>(entry);
}

off_t ByteOffset(int64_t sample) { return static_cast<off_t>(sample) * static_cast<off_t>(sizeof(float)); }

} // namespace

int64_t ResampledFrames(int64_t frames, int inRate, int outRate)
{
    // Rounds to nearest in whole numbers by adding half the divisor: 8192 frames from 48000 to
    // 44100 are 7526.4, and 722582400 / 96000 gives 7526.
    return (2 * frames * outRate + inRate) / (2 * int64_t{inRate});
}

ResampledStream::ResampledStream(const SoundSource& input, const std::string& output, int rate)
    : input_(input.path()), output_(output), inputRate_(input.sampleRate()), channels_(input.channels()), rate_(rate),
      frames_(ResampledFrames(input.frames(), inputRate_, rate)), openResampler_(ResamplerModule())
{
    // The counts and the file must exist before the first thread starts, as Append uses both
    // without further checks.
    written_.assign(static_cast<size_t>(channels_), 0);
    fd_ = ::open(FolderOf(output).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw ErrnoError("output cannot be written", output, errno);
    for (int channel = 0; channel < channels_; ++channel)
        threads_.emplace_back([this, channel] { Resample(channel); });
}

ResampledStream::~ResampledStream()
{
    // The order matters: stopping makes each thread leave at its next Append, and the file may be
    // closed only after the joins, since they write to it until then.
    Stop();
    for (std::thread& thread : threads_)
        thread.join();
    ::close(fd_);
}

void ResampledStream::Stop()
{
    {
        // Set under the mutex, so a Read that has just tested its condition cannot fall asleep and
        // miss the wake-up.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    made_.notify_all();
}

void ResampledStream::Resample(int channel)
{
    try {
        SoundSource source(input_);
        std::string failure;
        const std::unique_ptr<ChannelResampler> resampler = openResampler_(inputRate_, rate_, failure);
        // The text's pointer is never null, so Check throws here even when the text is empty, and
        // a null resampler is not used below.
        if (!resampler)
            Check(failure.c_str());
        std::vector<float> frames(static_cast<size_t>(BlockFrames * channels_));
        std::vector<float> in(BlockFrames);
        // The expected output of one block and some spare: 7526 + 64 = 7590 samples from 48000 to
        // 44100. Should a call still not take the whole block, the loop below offers the rest
        // again.
        const size_t room = static_cast<size_t>(ResampledFrames(BlockFrames, inputRate_, rate_)) + 64;
        std::vector<float> out(room);
        for (int64_t read = 0; (read = source.Read(frames.data(), BlockFrames)) > 0;) {
            for (int64_t i = 0; i < read; ++i)
                in[static_cast<size_t>(i)] = frames[static_cast<size_t>(i * channels_ + channel)];
            for (size_t taken = 0; taken < static_cast<size_t>(read);) {
                size_t used = 0;
                size_t made = 0;
                Check(resampler->Process(in.data() + taken, static_cast<size_t>(read) - taken, used, out.data(), room,
                                         made));
                if (!Append(channel, out.data(), static_cast<int64_t>(made)))
                    return;
                taken += used;
            }
        }
        // The filter's tail, until soxr has nothing more; the length is the nearest whole number
        // of frames at the new rate, cut or filled with silence to it.
        for (size_t made = 1, used = 0; made > 0;) {
            Check(resampler->Process(nullptr, 0, used, out.data(), room, made));
            if (!Append(channel, out.data(), static_cast<int64_t>(made)))
                return;
        }
        std::fill(out.begin(), out.end(), 0.0F);
        // Silence goes out in pieces of at most room samples: with 10000 left and room 7590, first
        // 7590, then 2410.
        for (int64_t left = frames_ - written_[static_cast<size_t>(channel)]; left > 0;
             left -= static_cast<int64_t>(room))
            if (!Append(channel, out.data(), std::min(left, static_cast<int64_t>(room))))
                return;
        const std::lock_guard lock(mutex_);
        ++ended_;
    } catch (...) {
        const std::lock_guard lock(mutex_);
        // Only the first failure is kept; Read rethrows it to its callers.
        if (!failure_)
            failure_ = std::current_exception();
    }
    made_.notify_all();
}

// Each channel's samples in a part of the file of their own, the first channel's first. False
// once stopped.
bool ResampledStream::Append(int channel, const float* samples, int64_t count)
{
    // Read here without the lock, as only this channel's own thread changes this entry.
    int64_t& written = written_[static_cast<size_t>(channel)];
    // Samples beyond the planned length are dropped, which also keeps a channel from running into
    // the next one's part.
    count = std::min(count, frames_ - written);
    const auto* bytes = reinterpret_cast<const char*>(samples);
    // With frames_ 1000, channel 1 and 200 written, the samples start at number 1200, byte 4800.
    const off_t at = ByteOffset(channel * frames_ + written);
    for (size_t done = 0, size = static_cast<size_t>(count) * sizeof(float); done < size;) {
        const ssize_t wrote = ::pwrite(fd_, bytes + done, size - done, at + static_cast<off_t>(done));
        if (wrote < 0 && errno != EINTR)
            throw ErrnoError("output cannot be written", output_, errno);
        // A short write goes on where it ended; an interrupted one returns -1, counts as 0 and is
        // tried again.
        done += static_cast<size_t>(std::max<ssize_t>(wrote, 0));
    }
    {
        const std::lock_guard lock(mutex_);
        if (stop_)
            return false;
        // Raised only once the bytes are in the file, so a reader never gets samples that are not
        // there yet.
        written += count;
    }
    made_.notify_all();
    return true;
}

// The slowest channel sets how many whole frames can be read. The caller holds mutex_.
int64_t ResampledStream::Made() const { return *std::min_element(written_.begin(), written_.end()); }

int64_t ResampledStream::Read(int64_t at, float* samples, int64_t count)
{
    // At frame 900 of 1000, a request for 512 becomes 100; at or past the end it becomes 0. A
    // negative count is not allowed, as clamp needs ordered bounds.
    count = std::clamp<int64_t>(frames_ - at, 0, count);
    {
        std::unique_lock lock(mutex_);
        made_.wait(lock, [&] { return stop_ || failure_ || ended_ == channels_ || Made() >= at + count; });
        // Tested before stop_, so a failure is raised even when the stream has been stopped too.
        if (failure_)
            std::rethrow_exception(failure_);
        if (stop_)
            return 0;
    }
    // No lock is needed from here on: samples below the counts are not written again, and pread
    // leaves the shared file position alone, so several threads can read at once.
    std::vector<float> planar(static_cast<size_t>(count));
    for (int channel = 0; channel < channels_; ++channel) {
        auto* bytes = reinterpret_cast<char*>(planar.data());
        const off_t from = ByteOffset(channel * frames_ + at);
        for (size_t done = 0, size = planar.size() * sizeof(float); done < size;) {
            const ssize_t got = ::pread(fd_, bytes + done, size - done, from + static_cast<off_t>(done));
            if (got == 0)
                throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (its resampled samples ended early)");
            if (got < 0 && errno != EINTR)
                throw ErrnoError("output cannot be written", output_, errno);
            done += static_cast<size_t>(std::max<ssize_t>(got, 0));
        }
        for (int64_t i = 0; i < count; ++i)
            samples[i * channels_ + channel] = planar[static_cast<size_t>(i)];
    }
    return count;
}
