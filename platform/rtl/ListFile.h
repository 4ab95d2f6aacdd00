#pragma once
// List files, as the program and its player read them: one item a line by the text file rules.
// Lists this program writes (full paths, CR LF) read as their lines. The playlists of other
// programs read as those programs mean them:
// - a UTF-8 byte-order mark before the first line is no part of it;
// - a file that begins with "#EXTM3U" is an extended list, whose lines starting with "#" are
//   directives, not items;
// - a file that begins with "[playlist]" (in any letter case) is a PLS playlist: its items are
//   the values of its "File<n>=" lines, in the order of n, and its other lines are skipped;
// - an entry "file:///path" or "file://localhost/path" is the path, its %-escapes decoded, when
//   that path is one a list file can hold;
// - any other entry that begins with a scheme and "://" (a URL: http://, file://host/, ...) is
//   kept as written;
// - a relative entry names a file from the list file's folder, and is read as that full path;
//   in a file with CR LF line ends (as lists made on Windows are) its backslashes separate
//   folders.

#include "platform/rtl/TextFile.h"

#include <optional>
#include <string>
#include <vector>

class ListFileReader {
public:
    // Raises EInOutError, as TextFileReader does.
    explicit ListFileReader(const std::string& path);

    bool Eof();
    std::string ReadItem();
    void Close() { file_.Close(); }

private:
    enum class Form { Plain, Extended, Pls };
    void ReadForm();
    void ReadPlsEntries();
    std::optional<std::string> NextEntry();
    std::string ItemOf(std::string entry) const;

    TextFileReader file_;
    std::string folder_;
    bool formRead_ = false;
    Form form_ = Form::Plain;
    std::optional<std::string> firstLine_; // read for the form, not yet taken
    std::vector<std::string> plsEntries_;  // in reverse order: the next at the back
    std::optional<std::string> next_;
};
