#pragma once
// The folder browser: the folder's path, one entry per level, then its subfolders. Moving it
// makes its folder the current folder and moves the linked drive box and file list.
//
// With a file list linked, a move reads the folder once for both; a large folder met before the
// browser's first frame is listed just after it, so the window shows at once. Without a file
// list, a browser that is not on screen only makes sure the folder can be read, and lists it
// when it is first shown.

#include "platform/rtl/FolderContents.h"
#include "platform/vcl/Control.h"

#include <string>
#include <vector>

class TDriveComboBox;
class TFileListBox;

class TDirectoryListBox : public TControl {
public:
    explicit TDirectoryListBox(TWinControl* parent);
    std::string directory() const { return directory_; }
    // Moves the browser; raises EInOutError when the folder cannot be entered or read,
    // and then changes nothing.
    void setDirectory(const std::string& folder);
    void setFileList(TFileListBox* fileList);
    void setItemHeight(int height);

    // The entries as shown: the folder's path, one entry per level, then its subfolders.
    std::vector<std::string> entries() const;
    // What a person does: double-clicks entry index (OnDblClick first, then the folder opens),
    // or selects it and presses Enter (the folder opens).
    void DblClickEntry(int index);
    void EnterEntry(int index);

    TNotifyEvent OnDblClick;

private:
    friend class TDriveComboBox;
    void OpenEntry(int index);
    std::string FolderOfEntry(int index) const;
    FolderContents ReadForFileList(const std::string& folder) const;
    void ShowContents(FolderContents contents) const;
    void ShowSubfolders(std::vector<std::string> subfolders) const;
    void EnsureListed() const;
    void FirstPainted();
    auto list() const;
    std::string directory_;
    mutable std::vector<std::string> subfolders_;
    mutable bool listed_ = false;
    bool painted_ = false;
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveCombo_ = nullptr;
};
