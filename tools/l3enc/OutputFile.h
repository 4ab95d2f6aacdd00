#pragma once
// The output file, written under a temporary name beside it and renamed into place when
// complete, so a failed or cancelled run leaves no output and an existing file untouched.

#include <string>

class OutputFile {
public:
    // Raises EncodeError when the file cannot be made there.
    explicit OutputFile(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const unsigned char* bytes, size_t count);
    void WriteAt(long offset, const unsigned char* bytes, size_t count);
    // Flushes to disk and renames over the output.
    void Commit();

private:
    [[noreturn]] void RaiseWriteError(int error) const;
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};
