#include "tools/l3enc/ResampledStream.h"

#include "platform/rtl/FolderPath.h"
#include "tools/l3enc/EncodeError.h"

#include <soxr.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BlockFrames = 8192;

struct Delete {
    void operator()(soxr* resampler) const { soxr_delete(resampler); }
};
using Resampler = std::unique_ptr<soxr, Delete>;

void Check(soxr_error_t error)
{
    if (error)
        throw EncodeError(ExitCode::EncoderFailed, std::string("the encoder failed (the resampler: ") + error + ")");
}

Resampler OpenResampler(int inRate, int outRate, int channels)
{
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    Resampler resampler(soxr_create(inRate, outRate, static_cast<unsigned>(channels), &error, &io, &quality, nullptr));
    Check(error);
    return resampler;
}

} // namespace

int64_t ResampledFrames(int64_t frames, int inRate, int outRate)
{
    return (2 * frames * outRate + inRate) / (2 * int64_t{inRate});
}

ResampledStream::ResampledStream(const std::string& input, const std::string& output, int rate)
    : source_(input), output_(output), channels_(source_.channels()), rate_(rate),
      frames_(ResampledFrames(source_.frames(), source_.sampleRate(), rate))
{
    fd_ = ::open(FolderOf(output).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw ErrnoError("output cannot be written", output, errno);
    thread_ = std::thread([this] { Resample(); });
}

ResampledStream::~ResampledStream()
{
    Stop();
    thread_.join();
    ::close(fd_);
}

void ResampledStream::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    made_.notify_all();
}

void ResampledStream::Resample()
{
    try {
        const Resampler resampler = OpenResampler(source_.sampleRate(), rate_, channels_);
        std::vector<float> in(static_cast<size_t>(BlockFrames * channels_));
        const size_t outFrames = static_cast<size_t>(ResampledFrames(BlockFrames, source_.sampleRate(), rate_)) + 64;
        std::vector<float> out(outFrames * static_cast<size_t>(channels_));
        for (int64_t read = 0; !stop_ && (read = source_.Read(in.data(), BlockFrames)) > 0;) {
            for (size_t taken = 0; taken < static_cast<size_t>(read);) {
                size_t used = 0;
                size_t made = 0;
                Check(soxr_process(resampler.get(), in.data() + taken * static_cast<size_t>(channels_),
                                   static_cast<size_t>(read) - taken, &used, out.data(), outFrames, &made));
                Append(out.data(), static_cast<int64_t>(made));
                taken += used;
            }
        }
        // The filter's tail, until soxr has nothing more; the length is the nearest whole number
        // of frames at the new rate, cut or filled with silence to it.
        for (size_t made = 1; !stop_ && made > 0;) {
            Check(soxr_process(resampler.get(), nullptr, 0, nullptr, out.data(), outFrames, &made));
            Append(out.data(), static_cast<int64_t>(made));
        }
        std::fill(out.begin(), out.end(), 0.0F);
        while (!stop_ && written_ < frames_)
            Append(out.data(), std::min<int64_t>(static_cast<int64_t>(outFrames), frames_ - written_));
        const std::lock_guard lock(mutex_);
        ended_ = true;
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    made_.notify_all();
}

void ResampledStream::Append(const float* samples, int64_t count)
{
    count = std::min(count, frames_ - written_);
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels_);
    const auto* bytes = reinterpret_cast<const char*>(samples);
    for (size_t done = 0, size = static_cast<size_t>(count) * frameBytes; done < size;) {
        const ssize_t wrote = ::pwrite(fd_, bytes + done, size - done,
                                       static_cast<off_t>(static_cast<size_t>(written_) * frameBytes + done));
        if (wrote < 0 && errno != EINTR)
            throw ErrnoError("output cannot be written", output_, errno);
        done += static_cast<size_t>(std::max<ssize_t>(wrote, 0));
    }
    {
        const std::lock_guard lock(mutex_);
        written_ += count;
    }
    made_.notify_all();
}

int64_t ResampledStream::Read(int64_t at, float* samples, int64_t count)
{
    count = std::clamp<int64_t>(frames_ - at, 0, count);
    {
        std::unique_lock lock(mutex_);
        made_.wait(lock, [&] { return stop_ || failure_ || ended_ || written_ >= at + count; });
        if (failure_)
            std::rethrow_exception(failure_);
        if (stop_)
            return 0;
    }
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels_);
    auto* bytes = reinterpret_cast<char*>(samples);
    const size_t size = static_cast<size_t>(count) * frameBytes;
    for (size_t done = 0; done < size;) {
        const ssize_t got = ::pread(fd_, bytes + done, size - done, static_cast<off_t>(static_cast<size_t>(at) * frameBytes + done));
        if (got == 0)
            throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (its resampled samples ended early)");
        if (got < 0 && errno != EINTR)
            throw ErrnoError("output cannot be written", output_, errno);
        done += static_cast<size_t>(std::max<ssize_t>(got, 0));
    }
    return count;
}
