#pragma once
// The drive box: the drives by mount point; choosing one moves the linked folder browser to it.

#include "platform/vcl/Control.h"

#include <string>
#include <vector>

class TDirectoryListBox;

class TDriveComboBox : public TControl {
public:
    explicit TDriveComboBox(TWinControl* parent);
    std::string drive() const;
    void setDirList(TDirectoryListBox* dirList);
    // What a person does: chooses entry index of the drop-down.
    void SelectDrive(int index);
    std::vector<std::string> drives() const;

private:
    friend class TDirectoryListBox;
    // Shows the drive that holds folder.
    void ShowDriveOf(const std::string& folder);
    auto combo() const;
    TDirectoryListBox* dirList_ = nullptr;
};
