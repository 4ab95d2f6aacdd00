#pragma once
// The file list: the ordinary, not hidden files of a folder that match its mask, sorted by name
// without regard to letter case. The folder is read when it changes or on Update; a new mask
// only picks again among the names last read.

#include "platform/vcl/ListBox.h"

#include <string>
#include <vector>

class TFileListBox : public TCustomListBox {
public:
    explicit TFileListBox(TWinControl* parent);
    std::string directory() const { return directory_; }
    // Raises EInOutError when the folder cannot be read; the folder is set all the same and the
    // list is empty.
    void setDirectory(const std::string& folder);
    std::string mask() const { return mask_; }
    // Patterns separated by ";", matched without regard to letter case; "*.*" matches all. Reads
    // the folder if it has not been read, raising as setDirectory does.
    void setMask(const std::string& mask);
    // Reads the folder again.
    void Update();

private:
    friend class TDirectoryListBox;
    // The folder browser has read the folder already: these are its files.
    void ShowFolder(const std::string& folder, std::vector<std::string> files);
    void Read();
    void ShowMatching();
    std::string directory_;
    bool read_ = false;
    std::string mask_ = "*.*";
    std::vector<std::string> files_; // every file of the folder, sorted
};
