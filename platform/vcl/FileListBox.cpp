#include "platform/vcl/FileListBox.h"

#include "platform/rtl/CurrentFolder.h"
#include "platform/rtl/FileMask.h"
#include "platform/rtl/FolderContents.h"
#include "platform/rtl/FolderPath.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/LetterCase.h"
#include "platform/vcl/Widget.h"

#include <QListView>

TFileListBox::TFileListBox(TWinControl* parent) : TCustomListBox(parent)
{
    SetAccessibleName(this, "Files");
    // The folder is read when a folder browser or a mask first needs it.
    directory_ = CurrentFolderOrRoot();
}

void TFileListBox::setDirectory(const std::string& folder)
{
    directory_ = FullFolderPath(folder);
    Update();
}

void TFileListBox::setMask(const std::string& mask)
{
    if (read_ && mask == mask_)
        return;
    mask_ = mask;
    if (!read_)
        Read();
    ShowMatching();
}

void TFileListBox::Update()
{
    Read();
    ShowMatching();
}

// The folder and the mask are the control's own: a folder that cannot be read keeps them, lists
// nothing, and is read again when they next need it.
void TFileListBox::Read()
{
    try {
        files_ = ReadFolder(directory_).files;
    } catch (...) {
        files_.clear();
        read_ = false;
        items().Clear();
        throw;
    }
    SortIgnoringCase(files_);
    read_ = true;
}

void TFileListBox::ShowFolder(const std::string& folder, std::vector<std::string> files)
{
    directory_ = folder;
    files_ = std::move(files);
    read_ = true;
    SortIgnoringCase(files_);
    ShowMatching();
}

void TFileListBox::ShowMatching()
{
    const FileMask mask(mask_);
    std::vector<std::string> matching;
    for (const std::string& name : files_) {
        if (mask.Matches(name.c_str()))
            matching.push_back(name);
    }
    items().Assign(std::move(matching));
}
