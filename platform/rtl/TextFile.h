#pragma once
// Text files as the run time reads and writes them: 8-bit lines, each written with CR LF.
// Reading: a line ends at a CR, and a LF right after it belongs to the line end; a lone LF
// stays in the line, except in a file that holds no CR LF at all, where a LF ends a line too
// (as the lists of other Linux programs end their lines); Ctrl+Z ends the file; the physical
// end ends the last line. Every failure raises EInOutError.

#include "platform/rtl/AtomicFile.h"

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
    // Whether a LF ends a line: in a file that holds no CR LF.
    bool lfEndsLines() const { return lfEndsLines_; }

private:
    bool Fill();
    bool HoldsCrLf();
    const char* LineEnd(const char* start, size_t available) const;
    int fd_;
    std::vector<char> buffer_;
    bool lfEndsLines_ = false;
    size_t position_ = 0;
    size_t size_ = 0;
};

// Writes a file whole or not at all (an AtomicFile): until Close, and when anything fails, the
// target stays as it was, and a writer destroyed before a successful Close leaves nothing. A
// failure to write names the file and the reason.
class TextFileWriter {
public:
    // Prepares to replace the file (a new one when none exists); a symbolic link is followed
    // unless link says to replace it. Raises when the file could not be replaced: a missing
    // folder, a target that may not be written or is not a regular file.
    explicit TextFileWriter(const std::string& path, AtomicFile::Link link = AtomicFile::Link::Follow);

    // Refuses a line holding a CR, which would read back as two lines.
    void WriteLine(const std::string& line);
    // Writes out the lines and puts the file in the target's place, with the target's
    // permissions (a new file those the umask leaves of 0666).
    void Close();

private:
    void Flush();
    std::string path_;
    AtomicFile file_;
    std::string buffer_;
};
