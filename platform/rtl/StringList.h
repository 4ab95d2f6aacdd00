#pragma once
// A list of byte strings that its owner edits in place, as the run time's string list is used.

#include <string>
#include <vector>

class TStringList {
public:
    int count() const { return static_cast<int>(strings_.size()); }
    const std::string& operator[](int index) const { return strings_[static_cast<size_t>(index)]; }
    void Add(const std::string& s) { strings_.push_back(s); }
    void Delete(int index) { strings_.erase(strings_.begin() + index); }

private:
    std::vector<std::string> strings_;
};
