#pragma once
// The entries of a list file, which one is playing, which could not be played and why, and
// what their tags say once read.

#include <cstdint>
#include <string>
#include <vector>

// Reads the list file once, by the list-file reading rules; raises EInOutError.
std::vector<std::string> ReadListFile(const std::string& path);

// What a file's tags say; empty texts and a duration of -1 where they say nothing.
struct Tags {
    std::vector<std::string> artists;
    std::string title;
    std::string album;
    int64_t duration = -1; // milliseconds
};

class PlayList {
public:
    explicit PlayList(std::vector<std::string> paths);

    int count() const { return static_cast<int>(entries_.size()); }
    const std::string& path(int index) const { return entries_[index].path; }
    const std::string& reason(int index) const { return entries_[index].reason; }
    bool unplayable(int index) const { return !entries_[index].reason.empty(); }
    void MarkUnplayable(int index, const std::string& reason);

    bool tagsRead(int index) const { return entries_[index].tagsRead; }
    void setTags(int index, Tags tags);
    // "artist – title" from the tags, the title alone, else the file's name without its folder.
    std::string title(int index) const;
    // The title the tags give, else the file's name without its folder.
    std::string trackTitle(int index) const;
    const std::vector<std::string>& artists(int index) const { return entries_[index].tags.artists; }
    const std::string& album(int index) const { return entries_[index].tags.album; }
    int64_t duration(int index) const { return entries_[index].tags.duration; }
    // Known from playing, before (or without) the tags.
    void setDuration(int index, int64_t milliseconds) { entries_[index].tags.duration = milliseconds; }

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
        Tags tags;
        bool tagsRead = false;
    };
    std::vector<Entry> entries_;
    int current_ = -1;
};
