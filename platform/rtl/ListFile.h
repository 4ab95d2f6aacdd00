#pragma once
// List files, as the program and its player read them: one item a line by the text file rules.
// A file that begins with "#EXTM3U" is an extended list, whose lines starting with "#" are
// directives, not items. A relative entry names a file beside the list: it is read as the full
// path from the list file's folder. Lists this program writes (full paths, CR LF) read as
// their lines.

#include "platform/rtl/TextFile.h"

#include <optional>
#include <string>

class ListFileReader {
public:
    // Raises EInOutError, as TextFileReader does.
    explicit ListFileReader(const std::string& path);

    bool Eof();
    std::string ReadItem();
    void Close() { file_.Close(); }

private:
    TextFileReader file_;
    std::string folder_;
    bool firstLine_ = true;
    bool extended_ = false;
    std::optional<std::string> next_;
};
