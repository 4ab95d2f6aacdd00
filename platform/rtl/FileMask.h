#pragma once
// A file list's mask: shell patterns separated by ";", matched without regard to letter case.
// "*.*" matches every name, dot or not, as people who type it expect.

#include <string>
#include <vector>

class FileMask {
public:
    explicit FileMask(const std::string& mask);
    bool Matches(const char* name) const;

private:
    struct Pattern {
        std::string text;
        bool starAndEnding; // "*.mp3": decided by the name's ending
    };
    std::vector<Pattern> patterns_;
    bool matchesAll_ = false;
};
