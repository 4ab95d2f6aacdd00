#include "platform/vcl/FileListBox.h"

#include "platform/rtl/CurrentFolder.h"
#include "platform/rtl/FileMask.h"
#include "platform/rtl/FolderContents.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/InOutError.h"
#include "platform/vcl/LetterCase.h"

#include <QListView>

TFileListBox::TFileListBox(TWinControl* parent) : TCustomListBox(parent)
{
    view()->setAccessibleName("Files");
    directory_ = CurrentFolderOrRoot();
    try {
        Update();
    } catch (const EInOutError&) {
        // An unreadable start folder lists nothing.
    }
}

void TFileListBox::setDirectory(const std::string& folder)
{
    const std::string full = FullFolderPath(folder);
    ShowFolder(full, ReadFolder(full).files);
}

void TFileListBox::setMask(const std::string& mask)
{
    mask_ = mask;
    ShowMatching();
}

void TFileListBox::Update() { ShowFolder(directory_, ReadFolder(directory_).files); }

void TFileListBox::ShowFolder(const std::string& folder, std::vector<std::string> files)
{
    directory_ = folder;
    files_ = std::move(files);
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
