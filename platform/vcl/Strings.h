#pragma once
// The items of a list control: an ordered sequence of byte strings, shown as UTF-8 through a Qt
// list model (platform/vcl/StringsModel.h), so that a list of a million items costs one view and
// no widget per row. An item is shown cut to what a row can show; the list keeps its whole bytes.

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TStringsModel;

class TStrings {
public:
    TStrings();
    ~TStrings();
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    int count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const { return items_[static_cast<size_t>(index)]; }

    // Appends s as the new last item; "Unable to insert a line" when the list has no room left.
    // The views hear of added items in one batch, once the loop runs or AnnounceAddedRows is called.
    void Add(const std::string& s);
    void AnnounceAddedRows();
    // Removes item index; the items after it move up. Removing item 0 costs constant time.
    void Delete(int index);
    // Removes every item whose index is marked (indexes past the marks stay), in one pass; the
    // views hear of it as one reset, which drops their selection and current item, or of nothing
    // when nothing is marked. Returns how many went.
    int DeleteMarked(const std::vector<bool>& marked);
    void Clear();
    // The index of the first item equal to s without regard to letter case, or -1.
    int IndexOf(const std::string& s) const;
    // Replaces every item at once (a file list re-read).
    void Assign(std::vector<std::string> items);

    // The model the views show (platform/vcl/StringsModel.h).
    auto model() const;

private:
    friend class TStringsModel;
    std::deque<std::string> items_;
    std::unique_ptr<TStringsModel> model_;
    int announced_ = 0; // the rows the views know of
    bool announcing_ = false;
};
