#pragma once
// The entries of a list file, which one is playing, and which could not be played and why.

#include <string>
#include <vector>

// Reads the list file once, by the list-file reading rules; raises EInOutError.
std::vector<std::string> ReadListFile(const std::string& path);

class PlayList {
public:
    explicit PlayList(std::vector<std::string> paths);

    int count() const { return static_cast<int>(entries_.size()); }
    const std::string& path(int index) const { return entries_[index].path; }
    const std::string& reason(int index) const { return entries_[index].reason; }
    bool unplayable(int index) const { return !entries_[index].reason.empty(); }
    void MarkUnplayable(int index, const std::string& reason);

    // The current entry, -1 when none is.
    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }

    // The nearest entry after (before) index not marked unplayable; -1 when there is none.
    int NextPlayable(int index) const;
    int PreviousPlayable(int index) const;

private:
    struct Entry {
        std::string path;
        std::string reason;
    };
    std::vector<Entry> entries_;
    int current_ = -1;
};
