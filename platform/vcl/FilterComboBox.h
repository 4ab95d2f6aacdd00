#pragma once
// The filter box: the descriptions of a filter; choosing one sets the linked file list's mask.

#include "platform/vcl/Control.h"
#include "platform/vcl/FilterText.h"

#include <string>
#include <vector>

class TFileListBox;

class TFilterComboBox : public TControl {
public:
    explicit TFilterComboBox(TWinControl* parent);
    std::string filter() const { return filter_; }
    // A new filter rebuilds the entries, selects the first and applies its pattern; an equal
    // one (ignoring case) does nothing.
    void setFilter(const std::string& filter);
    std::string mask() const;
    void setFileList(TFileListBox* fileList);
    // What a person does: chooses entry index, which sets the file list's mask.
    void SelectEntry(int index);
    std::vector<std::string> descriptions() const;

private:
    auto combo() const;
    std::string filter_;
    std::vector<TFilterEntry> entries_;
    TFileListBox* fileList_ = nullptr;
};
