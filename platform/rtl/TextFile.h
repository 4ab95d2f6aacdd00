#pragma once
// Text files as the run time reads and writes them: 8-bit lines, each written with CR LF.
// Reading: a line ends at a CR, and a LF right after it belongs to the line end; a lone LF
// stays in the line; Ctrl+Z ends the file; the physical end ends the last line. Every failure
// raises EInOutError.

#include <string>
#include <vector>

class TextFileReader {
public:
    // Opens an existing file for reading.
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

class TextFileWriter {
public:
    // Creates the file, or cuts an existing one to nothing.
    explicit TextFileWriter(const std::string& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void WriteLine(const std::string& line);
    void Close();

private:
    void Flush();
    int fd_;
    std::string buffer_;
};
