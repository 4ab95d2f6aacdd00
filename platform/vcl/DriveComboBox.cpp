#include "platform/vcl/DriveComboBox.h"

#include "platform/rtl/CurrentFolder.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComboEntries.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/win32/Drives.h"

namespace {

void ListDrives(QComboBox* combo)
{
    combo->clear();
    for (const std::string& drive : MountedDrives())
        AddEntry(combo, drive);
}

} // namespace

TDriveComboBox::TDriveComboBox(TWinControl* parent) : TControl(parent, new QComboBox)
{
    combo()->setAccessibleName("Drive");
    ListDrives(combo());
    ShowDrive(DriveOf(CurrentFolderOrRoot()));
    QObject::connect(combo(), &QComboBox::activated, combo(), [this](int index) { SelectDrive(index); });
}

QComboBox* TDriveComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

std::string TDriveComboBox::drive() const { return EntryBytes(combo(), combo()->currentIndex()); }

std::vector<std::string> TDriveComboBox::drives() const { return EntriesBytes(combo()); }

void TDriveComboBox::setDirList(TDirectoryListBox* dirList)
{
    dirList_ = dirList;
    if (dirList_) {
        dirList_->driveCombo_ = this;
        ShowDrive(DriveOf(dirList_->directory()));
    }
}

void TDriveComboBox::SelectDrive(int index)
{
    if (index < 0 || index >= combo()->count())
        return;
    combo()->setCurrentIndex(index);
    if (!dirList_)
        return;
    const std::string drive = EntryBytes(combo(), index);
    Application->RunHandler([&] { dirList_->setDirectory(drive); });
    // The browser may have stayed where it was.
    ShowDrive(DriveOf(dirList_->directory()));
}

void TDriveComboBox::ShowDrive(const std::string& drive)
{
    int index = combo()->findData(QByteArray::fromStdString(drive));
    if (index < 0) {
        // A file system mounted since the list was made.
        ListDrives(combo());
        index = combo()->findData(QByteArray::fromStdString(drive));
    }
    combo()->setCurrentIndex(index);
}
