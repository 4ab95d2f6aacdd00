#include "platform/rtl/TextFile.h"

#include "platform/rtl/InOutError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlZ = '\x1a';
constexpr size_t BufferSize = 1 << 20;
// Far more than any list holds; what is larger is not a list, and would not fit in memory.
constexpr off_t LargestFile = off_t(1) << 30;

// Only a regular file of a size a list can have is read. The open does not wait for a writer
// to a pipe, so a pipe is refused like a device or a folder.
int OpenForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        RaiseOpenError(path);
    struct stat info;
    int refusal = 0;
    if (fstat(fd, &info) != 0)
        refusal = errno;
    else if (!S_ISREG(info.st_mode))
        refusal = EACCES;
    else if (info.st_size > LargestFile)
        refusal = EFBIG;
    if (refusal != 0) {
        ::close(fd);
        errno = refusal;
        RaiseLastInOutError();
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

TextFileReader::TextFileReader(const std::string& path)
    : fd_(OpenForReading(path)), buffer_(BufferSize) {}

TextFileReader::~TextFileReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TextFileReader::Fill()
{
    if (position_ < size_)
        return true;
    ssize_t count;
    do
        count = ::read(fd_, buffer_.data(), buffer_.size());
    while (count < 0 && errno == EINTR);
    if (count < 0)
        RaiseLastInOutError();
    position_ = 0;
    size_ = static_cast<size_t>(count);
    return size_ > 0;
}

bool TextFileReader::Eof() { return !Fill() || buffer_[position_] == CtrlZ; }

std::string TextFileReader::ReadLine()
{
    std::string line;
    while (Fill()) {
        const char* start = buffer_.data() + position_;
        const size_t available = size_ - position_;
        const char* end = static_cast<const char*>(std::memchr(start, CR, available));
        const char* stop = static_cast<const char*>(std::memchr(start, CtrlZ, end ? end - start : available));
        if (stop) {
            line.append(start, stop);
            position_ += stop - start; // the Ctrl+Z stays: it is the end of the file
            return line;
        }
        if (!end) {
            line.append(start, available);
            position_ = size_;
            continue;
        }
        line.append(start, end);
        position_ += end - start + 1;
        if (Fill() && buffer_[position_] == LF)
            ++position_;
        return line;
    }
    return line;
}

void TextFileReader::Close()
{
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        RaiseLastInOutError();
}
