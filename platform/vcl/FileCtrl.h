#pragma once
// The linked file-system browsing controls: drive box, folder browser, file list and filter box.
//
// A folder is a full path without a trailing separator, except the root "/". A drive is a
// mount point of a file system that holds files. Moving the folder browser, by the user or by
// code, makes its folder the process's current folder, moves the drive box to the drive that
// holds it and re-reads the file list, which loses its selection.

#include "platform/vcl/ListBox.h"

#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class TDirectoryListBox;
class TFileListBox;

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);

class TDriveComboBox : public TControl {
public:
    explicit TDriveComboBox(TWinControl* parent);
    std::string drive() const;
    // Choosing a drive moves the linked folder browser to it.
    void setDirList(TDirectoryListBox* dirList);
    // What a person does: chooses entry index of the drop-down.
    void SelectDrive(int index);
    std::vector<std::string> drives() const;

private:
    friend class TDirectoryListBox;
    void ShowDrive(const std::string& drive);
    QComboBox* combo() const;
    TDirectoryListBox* dirList_ = nullptr;
};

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
    QListWidget* list() const;
    std::string directory_;
    std::vector<std::string> subfolders_;
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveCombo_ = nullptr;
};

class TFileListBox : public TCustomListBox {
public:
    explicit TFileListBox(TWinControl* parent);
    std::string directory() const { return directory_; }
    void setDirectory(const std::string& folder);
    std::string mask() const { return mask_; }
    // Patterns separated by ";", matched without regard to letter case; "*.*" matches all.
    void setMask(const std::string& mask);
    // Reads the folder again: its ordinary, not hidden files that match the mask, sorted by
    // name without regard to letter case.
    void Update();

private:
    std::string directory_;
    std::string mask_ = "*.*";
};

class TFilterComboBox : public TControl {
public:
    explicit TFilterComboBox(TWinControl* parent);
    std::string filter() const { return filter_; }
    // Pairs of description and pattern, all parts separated by "|". A new filter rebuilds the
    // entries, selects the first and applies its pattern; an equal one (ignoring case) does nothing.
    void setFilter(const std::string& filter);
    std::string mask() const;
    void setFileList(TFileListBox* fileList);
    // What a person does: chooses entry index, which sets the file list's mask.
    void SelectEntry(int index);
    std::vector<std::string> descriptions() const;

private:
    QComboBox* combo() const;
    std::string filter_;
    std::vector<std::string> patterns_;
    TFileListBox* fileList_ = nullptr;
};
