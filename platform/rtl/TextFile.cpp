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

TextFileReader::TextFileReader(const std::string& path) : fd_(OpenForReading(path)), buffer_(BufferSize)
{
    try {
        lfEndsLines_ = !HoldsCrLf();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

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

// Whether the text before any Ctrl+Z holds a CR LF, a pair split between two reads included.
// Read ahead of the lines, so that the first line already ends by the file's rule.
bool TextFileReader::HoldsCrLf()
{
    bool lastWasCr = false;
    for (off_t offset = 0;;) {
        ssize_t count;
        do
            count = ::pread(fd_, buffer_.data(), buffer_.size(), offset);
        while (count < 0 && errno == EINTR);
        if (count < 0)
            RaiseLastInOutError();
        const char* start = buffer_.data();
        const char* stop = static_cast<const char*>(std::memchr(start, CtrlZ, size_t(count)));
        const size_t text = stop ? size_t(stop - start) : size_t(count);
        if (text > 0 && ((lastWasCr && start[0] == LF) || memmem(start, text, "\r\n", 2)))
            return true;
        if (stop || count == 0)
            return false;
        lastWasCr = start[count - 1] == CR;
        offset += count;
    }
}

// The first byte that ends a line, or null.
const char* TextFileReader::LineEnd(const char* start, size_t available) const
{
    const char* cr = static_cast<const char*>(std::memchr(start, CR, available));
    if (!lfEndsLines_)
        return cr;
    const char* lf = static_cast<const char*>(std::memchr(start, LF, cr ? cr - start : available));
    return lf ? lf : cr;
}

bool TextFileReader::Eof() { return !Fill() || buffer_[position_] == CtrlZ; }

std::string TextFileReader::ReadLine()
{
    std::string line;
    while (Fill()) {
        const char* start = buffer_.data() + position_;
        const size_t available = size_ - position_;
        const char* end = LineEnd(start, available);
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
        if (*end == CR && Fill() && buffer_[position_] == LF)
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
