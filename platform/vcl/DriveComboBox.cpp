/*
 * Fills a combo with the mounted drives and keeps it on the drive that holds the linked browser's
 * folder. Choosing an entry passes its bytes to the browser's setDirectory, and the combo is then
 * set from where the browser ended up. The drive list is one static shared by the boxes, while
 * each box fills its own combo from it.
 */
#include "platform/vcl/DriveComboBox.h"

#include "platform/rtl/CurrentFolder.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComboEntries.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/win32/Drives.h"
#include "platform/vcl/Widget.h"

#include <functional>

namespace {

// The mount table is read once for every drive box, and again only when a person opens one,
// so a file system mounted since shows up where it is looked for.
std::vector<std::string>& Drives(bool readAgain = false)
{
    static std::vector<std::string> drives = MountedDrives();
    if (readAgain)
        drives = MountedDrives();
    return drives;
}

class DriveList : public Combo {
public:
    std::function<void()> onDropDown;

protected:
    void showPopup() override
    {
        // The refill has to come before the base class opens the popup, which then shows the new
        // entries.
        onDropDown();
        Combo::showPopup();
    }
};

void ListDrives(QComboBox* combo)
{
    combo->clear();
    for (const std::string& drive : Drives())
        AddEntry(combo, drive);
}

} // namespace

auto TDriveComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

TDriveComboBox::TDriveComboBox(TWinControl* parent) : TControl(parent, new DriveList)
{
    SetAccessibleName(this, "Drive");
    ListDrives(combo());
    ShowDriveOf(CurrentFolderOrRoot());
    static_cast<DriveList*>(combo())->onDropDown = [this] {
        Drives(true);
        // Clearing the combo loses its selection, so the drive is selected again right after.
        ListDrives(combo());
        ShowDriveOf(dirList_ ? dirList_->directory() : CurrentFolderOrRoot());
    };
    // Qt emits activated only for a person's choice, so the setCurrentIndex calls here do not come
    // back as moves.
    QObject::connect(combo(), &QComboBox::activated, combo(), [this](int index) { SelectDrive(index); });
}

std::string TDriveComboBox::drive() const { return EntryBytes(combo(), combo()->currentIndex()); }

std::vector<std::string> TDriveComboBox::drives() const { return EntriesBytes(combo()); }

void TDriveComboBox::setDirList(TDirectoryListBox* dirList)
{
    dirList_ = dirList;
    if (dirList_) {
        // The link is set on both sides, since the browser reports its moves through driveCombo_.
        dirList_->driveCombo_ = this;
        ShowDriveOf(dirList_->directory());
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
    ShowDriveOf(dirList_->directory());
}

void TDriveComboBox::ShowDriveOf(const std::string& folder)
{
    // Looks up the stored bytes, not the text shown; without a match the index is -1 and nothing
    // is selected.
    combo()->setCurrentIndex(combo()->findData(QByteArray::fromStdString(DriveOf(folder, Drives()))));
}
