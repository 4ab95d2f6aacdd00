/*
 * Links a drive box, a folder browser, a file list and a filter box, and adds two path tests. A
 * move goes to the browser's setDirectory, which reads the folder, enters it, and then updates the
 * drive box and file list; the filter box hands its pattern to the file list's setMask. Folder
 * reads come before the fields they replace are changed, so a read that raises leaves those fields
 * as they were. Paths taken from a combo come from the bytes stored with the entry, not from its
 * text.
 */
#include "platform/vcl/FileCtrl.h"

#include "platform/rtl/InOutError.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FileMask.h"
#include "platform/vcl/FolderContents.h"
#include "platform/vcl/FolderPath.h"
#include "platform/vcl/LetterCase.h"
#include "platform/vcl/RowHeight.h"
#include "platform/win32/Drives.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes that are not valid UTF-8 turn into replacement characters, so the result is for display
// and cannot be turned back into a path.
QString Shown(const std::string& bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }

// Combo entries keep their bytes beside the text shown, which may have lost some.
void AddEntry(QComboBox* combo, const std::string& bytes) { combo->addItem(Shown(bytes), QByteArray::fromStdString(bytes)); }
// An index of -1 has no data and gives an empty string.
std::string EntryBytes(const QComboBox* combo, int index) { return combo->itemData(index).toByteArray().toStdString(); }

// "a|b|" gives "a", "b": a bar at the end opens no part.
std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start < text.size();) {
        // Without a further bar, find returns npos and min turns that into the end of the text, so
        // the rest becomes the last part. "a||b" gives "a", "" and "b"; an empty text gives no
        // parts.
        const size_t end = std::min(text.find('|', start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Reads the mounted drives anew at each call. The selection goes with the old entries, so callers
// select a drive afterwards.
void ListDrives(QComboBox* combo)
{
    combo->clear();
    for (const std::string& drive : MountedDrives())
        AddEntry(combo, drive);
}

std::vector<std::string> EntriesBytes(const QComboBox* combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(EntryBytes(combo, i));
    return entries;
}

// A process started in a folder that has since been removed still shows something.
std::string StartFolder()
{
    try {
        return CurrentFolder();
    } catch (const EInOutError&) {
        return "/";
    }
}

// ShowFolderEntries stores an entry's level under this role, and the delegate turns it into
// pixels.
constexpr int kLevelRole = Qt::UserRole;
constexpr int kIndentPerLevel = 8;

// The folder browser draws each entry indented by its depth below the root.
class FolderEntryDelegate : public RowHeightDelegate {
public:
    using RowHeightDelegate::RowHeightDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        // Shifts only the left edge and leaves the right one, so an entry at level 2 loses 16
        // pixels of width.
        indented.rect.setLeft(option.rect.left() + Indent(index));
        RowHeightDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width grows by the same indent that paint uses, so the two have to change together.
        return RowHeightDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

private:
    // An item without a level gives an empty variant, which converts to 0 and means no indent.
    static int Indent(const QModelIndex& index) { return kIndentPerLevel * index.data(kLevelRole).toInt(); }
};

// Enter opens the focused entry here, rather than going on to the window's default button.
class FolderList : public QListWidget {
public:
    // Called without a check, so it has to be set before the list can get a key press; the
    // browser's constructor does so.
    std::function<void(int row)> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Without a current row, currentRow() is -1 and the key takes the base class's usual way.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0)
            onEnter(currentRow());
        else
            QListWidget::keyPressEvent(event);
    }
};

// One entry per level of the folder's path, then its subfolders one level deeper; the
// folder's own entry has the focus.
void ShowFolderEntries(QListWidget* list, const std::string& folder, const std::vector<std::string>& subfolders)
{
    const std::vector<std::string> levels = FolderLevels(folder);
    // Our own pictures in the classic look: asking the style for them would search the desktop's
    // icon themes, which costs more than the rest of a folder browser's start.
    const QIcon open(":/vcl/folder-open.xpm");
    const QIcon closed(":/vcl/folder-closed.xpm");
    const auto add = [list](const std::string& name, const QIcon& icon, size_t level) {
        auto* item = new QListWidgetItem(icon, Shown(name));
        item->setData(kLevelRole, int(level));
        // The list owns the item from here on, and clear() deletes it.
        list->addItem(item);
    };
    list->clear();
    for (size_t level = 0; level < levels.size(); ++level)
        add(levels[level], open, level);
    // Subfolders share the level after the last path entry: below "/", "usr" and "lib" at 0 to 2,
    // they get 3.
    for (const std::string& subfolder : subfolders)
        add(subfolder, closed, levels.size());
    list->setCurrentRow(int(levels.size()) - 1);
}

} // namespace

// stat follows symbolic links, so a link to a folder counts as one. A failure of stat, such as a
// missing path or a parent that may not be searched, gives false.
bool DirectoryExists(const std::string& path)
{
    struct stat target;
    return stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

// True for whatever exists and is not a folder, devices and pipes included. A link whose target is
// gone gives false.
bool FileExists(const std::string& path)
{
    struct stat target;
    return stat(path.c_str(), &target) == 0 && !S_ISDIR(target.st_mode);
}

// ---- TDriveComboBox

TDriveComboBox::TDriveComboBox(TWinControl* parent) : TControl(parent, new QComboBox)
{
    combo()->setAccessibleName("Drive");
    ListDrives(combo());
    ShowDrive(DriveOf(StartFolder()));
    // Qt emits activated for a person's choice but not for setCurrentIndex, so ShowDrive can
    // select an entry without starting a move.
    QObject::connect(combo(), &QComboBox::activated, combo(), [this](int index) { SelectDrive(index); });
}

QComboBox* TDriveComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

std::string TDriveComboBox::drive() const { return EntryBytes(combo(), combo()->currentIndex()); }

std::vector<std::string> TDriveComboBox::drives() const { return EntriesBytes(combo()); }

void TDriveComboBox::setDirList(TDirectoryListBox* dirList)
{
    dirList_ = dirList;
    if (dirList_) {
        // The browser needs the way back, to show its drive here after moves that began elsewhere.
        dirList_->driveCombo_ = this;
        ShowDrive(DriveOf(dirList_->directory()));
    }
}

void TDriveComboBox::SelectDrive(int index)
{
    if (index < 0 || index >= combo()->count())
        return;
    // Already current when a person chose it, but not when this method is called directly.
    combo()->setCurrentIndex(index);
    if (!dirList_)
        return;
    // Copied before the move, because the move can refill the combo through ShowDrive, after which
    // index may stand for another drive.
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
        // If the drive is still missing this stays -1, which leaves the combo without a selection.
        index = combo()->findData(QByteArray::fromStdString(drive));
    }
    combo()->setCurrentIndex(index);
}

// ---- TDirectoryListBox

TDirectoryListBox::TDirectoryListBox(TWinControl* parent) : TControl(parent, new FolderList)
{
    // The cast holds because the constructor has just passed a FolderList to the base class.
    auto* folders = static_cast<FolderList*>(list());
    folders->setAccessibleName("Folders");
    folders->setUniformItemSizes(true);
    folders->setItemDelegate(new FolderEntryDelegate(folders));
    folders->onEnter = [this](int row) { EnterEntry(row); };
    // With the list as context object, the connection ends when the list is destroyed.
    QObject::connect(folders, &QAbstractItemView::doubleClicked, folders,
                     [this](const QModelIndex& index) { DblClickEntry(index.row()); });
    directory_ = StartFolder();
    try {
        subfolders_ = ReadSubfolders(directory_);
    } catch (const EInOutError&) {
        // An unreadable start folder shows its path alone.
    }
    ShowFolderEntries(list(), directory_, subfolders_);
}

QListWidget* TDirectoryListBox::list() const { return static_cast<QListWidget*>(widget()); }

// Moves the browser and the process's current folder. Reading comes before entering, and entering
// before the fields are assigned, so when either raises, the browser still shows the old folder.
// The linked controls are told last, once directory_ is final.
void TDirectoryListBox::setDirectory(const std::string& folder)
{
    const std::string full = FullFolderPath(folder);
    std::vector<std::string> subfolders = ReadSubfolders(full);
    // The current folder belongs to the whole process, so relative paths used elsewhere resolve
    // against the new folder from here on.
    if (chdir(full.c_str()) != 0)
        RaiseLastInOutError();
    directory_ = full;
    subfolders_ = std::move(subfolders);
    ShowFolderEntries(list(), directory_, subfolders_);
    if (driveCombo_)
        driveCombo_->ShowDrive(DriveOf(directory_));
    if (fileList_)
        fileList_->setDirectory(directory_);
}

// The file list takes over this browser's folder at once; null only ends the link.
void TDirectoryListBox::setFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_)
        fileList_->setDirectory(directory_);
}

void TDirectoryListBox::setItemHeight(int height)
{
    // The delegate installed by the constructor derives from RowHeightDelegate, which this cast
    // relies on.
    static_cast<RowHeightDelegate*>(list()->itemDelegate())->setHeight(height);
}

std::vector<std::string> TDirectoryListBox::entries() const
{
    // Same order as the rows, path levels and then subfolders, so a position here can be used as
    // an index for DblClickEntry and EnterEntry.
    std::vector<std::string> entries = FolderLevels(directory_);
    entries.insert(entries.end(), subfolders_.begin(), subfolders_.end());
    return entries;
}

void TDirectoryListBox::DblClickEntry(int index)
{
    if (index < 0 || index >= list()->count())
        return;
    // The entry is current before OnDblClick fires, so a handler sees the new selection while the
    // old folder is still open.
    list()->setCurrentRow(index);
    Fire(OnDblClick);
    Application->RunHandler([&] { OpenEntry(index); });
}

void TDirectoryListBox::EnterEntry(int index)
{
    if (index < 0 || index >= list()->count())
        return;
    list()->setCurrentRow(index);
    Application->RunHandler([&] { OpenEntry(index); });
}

void TDirectoryListBox::OpenEntry(int index)
{
    const std::string folder = FolderOfEntry(index);
    // The folder's own row leads back to directory_, so opening it causes no new read.
    if (folder != directory_)
        setDirectory(folder);
}

// Maps a row to its path; the callers have checked the range. In /usr/lib, with levels "/", "usr"
// and "lib", row 0 gives "/", row 2 gives /usr/lib, and row 3 is the first subfolder. The loop
// starts at level 1 because the root is already in place.
std::string TDirectoryListBox::FolderOfEntry(int index) const
{
    const std::vector<std::string> levels = FolderLevels(directory_);
    if (size_t(index) >= levels.size())
        return JoinFolder(directory_, subfolders_[size_t(index) - levels.size()]);
    std::string folder = "/";
    for (size_t level = 1; level <= size_t(index); ++level)
        folder = JoinFolder(folder, levels[level]);
    return folder;
}

// ---- TFileListBox

TFileListBox::TFileListBox(TWinControl* parent) : TCustomListBox(parent)
{
    view()->setAccessibleName("Files");
    directory_ = StartFolder();
    try {
        Update();
    } catch (const EInOutError&) {
        // An unreadable start folder lists nothing.
    }
}

void TFileListBox::setDirectory(const std::string& folder)
{
    const std::string full = FullFolderPath(folder);
    // Read with the mask in force before anything is assigned, so the names shown keep matching
    // directory_ and mask_ if this raises.
    std::vector<std::string> names = ReadFiles(full, FileMask(mask_));
    directory_ = full;
    items().Assign(std::move(names));
}

void TFileListBox::setMask(const std::string& mask)
{
    // Uses the new mask before storing it; when the read raises, the old mask stays together with
    // the old names.
    std::vector<std::string> names = ReadFiles(directory_, FileMask(mask));
    mask_ = mask;
    items().Assign(std::move(names));
}

// Repeats the read with folder and mask unchanged, to pick up files added or removed since.
void TFileListBox::Update() { items().Assign(ReadFiles(directory_, FileMask(mask_))); }

// ---- TFilterComboBox

TFilterComboBox::TFilterComboBox(TWinControl* parent) : TControl(parent, new QComboBox)
{
    combo()->setAccessibleName("File type");
    // Goes through setFilter so that the combo and patterns_ are filled together from the start.
    setFilter("All files (*.*)|*.*");
    QObject::connect(combo(), &QComboBox::activated, combo(), [this](int index) { SelectEntry(index); });
}

QComboBox* TFilterComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

void TFilterComboBox::setFilter(const std::string& filter)
{
    // A filter that counts as the same text leaves the entries alone, and with them the one a
    // person has chosen.
    if (SameTextIgnoringCase(filter, filter_))
        return;
    filter_ = filter;
    combo()->clear();
    patterns_.clear();
    const std::vector<std::string> parts = SplitAtBars(filter);
    // Parts come in pairs, and patterns_[n] belongs to combo entry n. "Text|*.txt|All" gives
    // "Text" with "*.txt", then "All" with an empty pattern, as its partner is missing.
    for (size_t i = 0; i < parts.size(); i += 2) {
        AddEntry(combo(), parts[i]);
        patterns_.push_back(i + 1 < parts.size() ? parts[i + 1] : "");
    }
    combo()->setCurrentIndex(0);
    // The first entry is selected now, so its pattern goes to the file list; an empty filter has
    // none, and the list keeps its mask.
    if (fileList_ && !patterns_.empty())
        fileList_->setMask(patterns_.front());
}

std::string TFilterComboBox::mask() const
{
    const int index = combo()->currentIndex();
    // With nothing selected the index is -1, which must not reach patterns_.
    return index >= 0 ? patterns_[size_t(index)] : "";
}

void TFilterComboBox::setFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    // The file list takes over the mask of the entry selected now, which need not be the first.
    if (fileList_ && !patterns_.empty())
        fileList_->setMask(mask());
}

void TFilterComboBox::SelectEntry(int index)
{
    if (index < 0 || index >= combo()->count())
        return;
    // Selected before the file list reads, so mask() already gives the new pattern while setMask
    // runs.
    combo()->setCurrentIndex(index);
    if (fileList_)
        Application->RunHandler([&] { fileList_->setMask(patterns_[size_t(index)]); });
}

std::vector<std::string> TFilterComboBox::descriptions() const { return EntriesBytes(combo()); }
