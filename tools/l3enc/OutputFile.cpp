/*
 * Forwards writing to an AtomicFile and turns each std::system_error it throws into an error of
 * the encoder that carries the output path. The constructor opens the file and writes the head at
 * once, so later Write calls append after it, and Commit comes last.
 */
#include "tools/l3enc/OutputFile.h"

#include "tools/l3enc/EncodeError.h"

#include <cerrno>
#include <system_error>

namespace {

// A free function, so that a failure to open can be caught while the member initializers still
// run.
AtomicFile OpenForReplacing(const std::string& path)
{
    try {
        return AtomicFile(path);
    } catch (const std::system_error& error) {
        throw ErrnoError("output cannot be written", path, error.code().value());
    }
}

} // namespace

OutputFile::OutputFile(const std::string& path, const std::vector<unsigned char>& head)
    : path_(path), file_(OpenForReplacing(path)), streamStart_(static_cast<long>(head.size()))
{
    Write(head.data(), head.size());
}

void OutputFile::RaiseWriteError(const std::system_error& error) const
{
    const int code = error.code().value();
    if (code == ENOSPC || code == EDQUOT)
        throw EncodeError(ExitCode::NoSpace, "disk full, output not written: " + path_);
    throw ErrnoError("output cannot be written", path_, code);
}

void OutputFile::Write(const unsigned char* bytes, size_t count)
{
    try {
        file_.Write(bytes, count);
    } catch (const std::system_error& error) {
        RaiseWriteError(error);
    }
}

void OutputFile::WriteAt(long offset, const unsigned char* bytes, size_t count)
{
    try {
        // With a 10-byte head, offset 0 lands on byte 10 of the file.
        file_.WriteAt(streamStart_ + offset, bytes, count);
    } catch (const std::system_error& error) {
        RaiseWriteError(error);
    }
}

void OutputFile::Commit()
{
    try {
        file_.Commit();
    } catch (const std::system_error& error) {
        RaiseWriteError(error);
    }
}
