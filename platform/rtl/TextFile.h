#pragma once
// Text files as the run time reads and writes them: 8-bit lines, each written with CR LF.
// Reading: a line ends at a CR, and a LF right after it belongs to the line end; a lone LF
// stays in the line; Ctrl+Z ends the file; the physical end ends the last line. Every failure
// raises EInOutError.

#include <string>
#include <sys/types.h>
#include <vector>

class TextFileReader {
public:
    // Opens an existing regular file of at most 1 GiB for reading; anything else is refused
    // without being read: "File access denied" for a pipe, a device or a folder, "I/O error 223"
    // (file too large) for a larger file.
    explicit TextFileReader(const std::string& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool Eof();
    std::string ReadLine();
    void Close();

private:
    bool Fill();
    int fd_;
    std::vector<char> buffer_;
    size_t position_ = 0;
    size_t size_ = 0;
};

// Writes a file whole or not at all: the lines go to a temporary file in the target's folder,
// and Close puts it in the target's place. Until then, and when anything fails, the target stays
// as it was; a writer destroyed before a successful Close removes its temporary file.
class TextFileWriter {
public:
    // Prepares to replace the file (a new one when none exists). A symbolic link is followed: the
    // file it names is replaced, in that file's folder. Raises when the file could not be replaced:
    // a missing folder, a target that may not be written or is not a regular file.
    explicit TextFileWriter(const std::string& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void WriteLine(const std::string& line);
    // Writes out the lines, flushes them to disk, gives the file the target's permissions (a new
    // file those the process's umask leaves of 0666), renames it over the target and flushes the
    // folder.
    void Close();

private:
    void Flush();
    [[noreturn]] void Fail();
    void Discard();
    std::string target_;
    std::string temporary_;
    mode_t mode_;
    int fd_ = -1;
    std::string buffer_;
};
