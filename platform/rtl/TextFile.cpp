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

bool FolderOfExists(const std::string& path)
{
    const size_t separator = path.find_last_of('/');
    const std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int OpenOrRaise(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    // A name in a folder that does not exist is a bad path, not a missing file.
    if (errno == ENOENT && !FolderOfExists(path))
        throw EInOutError(3);
    RaiseLastInOutError();
}

} // namespace

TextFileReader::TextFileReader(const std::string& path)
    : fd_(OpenOrRaise(path, O_RDONLY)), buffer_(BufferSize) {}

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

TextFileWriter::TextFileWriter(const std::string& path) : fd_(OpenOrRaise(path, O_WRONLY | O_CREAT | O_TRUNC)) {}

TextFileWriter::~TextFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TextFileWriter::WriteLine(const std::string& line)
{
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= BufferSize)
        Flush();
}

void TextFileWriter::Flush()
{
    size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t count = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            RaiseLastInOutError();
        written += static_cast<size_t>(count);
    }
    buffer_.clear();
}

void TextFileWriter::Close()
{
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        RaiseLastInOutError();
}
