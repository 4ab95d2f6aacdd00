/*
 * Gathers lines in memory and hands them to an AtomicFile in blocks of 1 MiB or a little more;
 * Close hands over the rest and commits. A std::system_error from opening, writing or committing
 * is raised again as a write error that carries the path.
 */
#include "platform/rtl/TextFile.h"

#include "platform/rtl/InOutError.h"

#include <cerrno>
#include <system_error>

namespace {

constexpr size_t BufferSize = 1 << 20;

[[noreturn]] void RaiseWriteError(const std::string& path, const std::system_error& error)
{
    // errno carries the reason to the global RaiseWriteError, which is given only the path.
    errno = error.code().value();
    ::RaiseWriteError(path);
}

AtomicFile OpenForReplacing(const std::string& path, AtomicFile::Link link)
{
    try {
        return AtomicFile(path, link);
    } catch (const std::system_error& error) {
        RaiseWriteError(path, error);
    }
}

} // namespace

TextFileWriter::TextFileWriter(const std::string& path, AtomicFile::Link link)
    : path_(path), file_(OpenForReplacing(path, link))
{
}

void TextFileWriter::WriteLine(const std::string& line)
{
    if (line.find('\r') != std::string::npos)
        throw Exception("The item \"" + line + "\" holds a CR, which a list file cannot hold");
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= BufferSize)
        Flush();
}

void TextFileWriter::Flush()
{
    try {
        file_.Write(buffer_.data(), buffer_.size());
    } catch (const std::system_error& error) {
        RaiseWriteError(path_, error);
    }
    // Reached only after a successful write: when Write throws, the lines stay in the buffer.
    buffer_.clear();
}

void TextFileWriter::Close()
{
    Flush();
    try {
        file_.Commit();
    } catch (const std::system_error& error) {
        RaiseWriteError(path_, error);
    }
}
