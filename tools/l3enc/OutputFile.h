#pragma once
// The output file, replaced whole or not at all (an AtomicFile), so a failed, cancelled or killed
// run leaves no output and an existing file untouched.

#include "platform/rtl/AtomicFile.h"

#include <string>
#include <system_error>
#include <vector>

class OutputFile {
public:
    // Raises EncodeError when the file cannot be made there. The file starts with head (the ID3
    // tag); the stream follows it.
    explicit OutputFile(const std::string& path, const std::vector<unsigned char>& head = {});
    // Leaves nothing unless committed.
    ~OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const unsigned char* bytes, size_t count);
    // At offset into the stream, the head not counted.
    void WriteAt(long offset, const unsigned char* bytes, size_t count);
    // Flushes to disk and puts the file in the output's place.
    void Commit();

private:
    [[noreturn]] void RaiseWriteError(const std::system_error& error) const;
    std::string path_;
    AtomicFile file_;
    long streamStart_;
};
