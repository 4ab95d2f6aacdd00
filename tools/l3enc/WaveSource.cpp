#include "tools/l3enc/WaveSource.h"

#include "tools/l3enc/EncodeError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenInput(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        throw EncodeError("input file not found: " + path);
    if (fd < 0)
        throw ErrnoError("input file cannot be read", path, errno);
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw ErrnoError("input file cannot be read", path, EISDIR);
    }
    return fd;
}

bool IsWave(int format)
{
    const int container = format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64;
}

} // namespace

WaveSource::WaveSource(const std::string& path) : path_(path)
{
    file_.reset(sf_open_fd(OpenInput(path), SFM_READ, &info_, SF_TRUE));
    if (!file_)
        throw EncodeError("input is not a WAVE file: " + path + " (" + sf_strerror(nullptr) + ")");
    if (!IsWave(info_.format))
        throw EncodeError("input is not a WAVE file: " + path);
    if (info_.channels > 2)
        throw EncodeError("input has " + std::to_string(info_.channels) +
                          " channels, only mono and stereo can be encoded: " + path);
}

int64_t WaveSource::Read(float* samples, int64_t count)
{
    const sf_count_t read = sf_readf_float(file_.get(), samples, count);
    if (read < count && sf_error(file_.get()) != SF_ERR_NO_ERROR)
        throw EncodeError("input file cannot be read: " + path_ + " (" + sf_strerror(file_.get()) + ")");
    return read;
}
