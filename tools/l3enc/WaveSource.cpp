/*
 * Opens a file by descriptor, checks that it is WAVE with at most two channels, then lets
 * libsndfile convert its samples to float. Each failure becomes an EncodeError whose code tells a
 * missing file, an unreadable one and an unsuitable one apart. Opening the descriptor here lets
 * device and inode describe the very file being read.
 */
#include "tools/l3enc/WaveSource.h"

#include "tools/l3enc/EncodeError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenInput(const std::string& path, struct stat& status)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        throw EncodeError(ExitCode::InputMissing, "input file not found: " + path);
    if (fd < 0)
        throw ErrnoError(ExitCode::InputUnreadable, "input file cannot be read", path, errno);
    // A directory opens read-only without an error, so it is caught here. The caller's zeroed
    // status keeps a failed fstat from looking like one.
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        // Saved before close, which may change errno.
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw ErrnoError(ExitCode::InputUnreadable, "input file cannot be read", path, error);
    }
    return fd;
}

bool IsWave(int format)
{
    // The format word also holds the sample encoding and byte order; the mask leaves just the
    // container.
    const int container = format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64;
}

} // namespace

WaveSource::WaveSource(const std::string& path) : path_(path)
{
    struct stat status = {};
    file_.reset(sf_open_fd(OpenInput(path, status), SFM_READ, &info_, SF_TRUE));
    device_ = status.st_dev;
    inode_ = status.st_ino;
    if (!file_)
        throw EncodeError(ExitCode::NotWave, "input is not a WAVE file: " + path + " (" + sf_strerror(nullptr) + ")");
    if (!IsWave(info_.format))
        throw EncodeError(ExitCode::NotWave, "input is not a WAVE file: " + path);
    if (info_.channels > 2)
        throw EncodeError(ExitCode::TooManyChannels, "input has " + std::to_string(info_.channels) +
                                                         " channels, only mono and stereo can be encoded: " + path);
}

void WaveSource::Seek(int64_t frame)
{
    if (sf_seek(file_.get(), frame, SEEK_SET) != frame)
        throw EncodeError(ExitCode::InputUnreadable,
                          "input file cannot be read: " + path_ + " (" + sf_strerror(file_.get()) + ")");
}

int64_t WaveSource::Read(float* samples, int64_t count)
{
    const sf_count_t read = sf_readf_float(file_.get(), samples, count);
    // A short count alone is the normal end of the file; only the library's error state makes it a
    // failure.
    if (read < count && sf_error(file_.get()) != SF_ERR_NO_ERROR)
        throw EncodeError(ExitCode::InputUnreadable,
                          "input file cannot be read: " + path_ + " (" + sf_strerror(file_.get()) + ")");
    return read;
}
