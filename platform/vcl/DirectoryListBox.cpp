/*
 * Shows one folder as an indented list, path levels first and subfolders below, and carries each
 * move on to the linked file list and drive box. A move runs from a row through OpenEntry and
 * FolderOfEntry to setDirectory, which reads or checks the folder before it changes any state.
 * Listing can lag behind: listed_ says whether subfolders_ and the rows match directory_, and
 * entries(), a show without a file list, or the first paint fills in what is missing. painted_ is
 * set once and lifts the size limit on reads.
 */
#include "platform/vcl/DirectoryListBox.h"

#include "platform/rtl/CurrentFolder.h"
#include "platform/rtl/FolderContents.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/InOutError.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/LetterCase.h"
#include "platform/vcl/RowHeight.h"
#include "platform/vcl/ShownText.h"
#include "platform/vcl/Widget.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <functional>

namespace {

// The first role Qt leaves to applications; ShowFolderEntries stores the level under it and the
// delegate reads it back.
constexpr int kLevelRole = Qt::UserRole;
// Names a folder may hold and still be listed before the first frame: a few milliseconds' work.
constexpr size_t LargeFolder = 5000;
constexpr int kIndentPerLevel = 8;

// The folder browser draws each entry indented by its depth below the root.
class FolderEntryDelegate : public RowHeightDelegate {
public:
    using RowHeightDelegate::RowHeightDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves, so the base class draws in a narrower rectangle: a level 3
        // entry starts 24 pixels further right.
        indented.rect.setLeft(option.rect.left() + Indent(index));
        RowHeightDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return RowHeightDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

private:
    static int Indent(const QModelIndex& index) { return kIndentPerLevel * index.data(kLevelRole).toInt(); }
};

// Enter opens the focused entry here, rather than going on to the window's default button.
class FolderList : public QListWidget {
public:
    // All three are called unchecked, and an empty std::function throws, so the browser's
    // constructor sets them before the list can be shown or painted.
    std::function<void(int row)> onEnter;
    std::function<void()> onShow;
    std::function<void()> onPainted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QListWidget::paintEvent(event);
        onPainted();
    }
    void showEvent(QShowEvent* event) override
    {
        // The entries are filled in before the base class handles the show, so the first frame can
        // already have them.
        onShow();
        QListWidget::showEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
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
        auto* item = new QListWidgetItem(icon, ShownText(name));
        item->setData(kLevelRole, int(level));
        list->addItem(item);
    };
    list->clear();
    for (size_t level = 0; level < levels.size(); ++level)
        add(levels[level], open, level);
    for (const std::string& subfolder : subfolders)
        add(subfolder, closed, levels.size());
    // With the levels "/", "usr" and "lib", the path takes rows 0 to 2, subfolders get level 3,
    // and row 2 becomes current.
    list->setCurrentRow(int(levels.size()) - 1);
}

} // namespace

// The return type is deduced, so this definition has to stand above its uses.
auto TDirectoryListBox::list() const { return static_cast<QListWidget*>(widget()); }

TDirectoryListBox::TDirectoryListBox(TWinControl* parent) : TControl(parent, new FolderList)
{
    auto* folders = static_cast<FolderList*>(list());
    SetAccessibleName(this, "Folders");
    folders->setUniformItemSizes(true);
    folders->setItemDelegate(new FolderEntryDelegate(folders));
    folders->onEnter = [this](int row) { EnterEntry(row); };
    folders->onShow = [this] {
        if (!fileList_)
            EnsureListed();
    };
    folders->onPainted = [this] { FirstPainted(); };
    QObject::connect(folders, &QAbstractItemView::doubleClicked, folders,
                     [this](const QModelIndex& index) { DblClickEntry(index.row()); });
    // Only the path is taken here; listed_ stays false until something needs the names.
    directory_ = CurrentFolderOrRoot();
}

void TDirectoryListBox::setDirectory(const std::string& folder)
{
    const std::string full = FullFolderPath(folder);
    // A linked file list needs the names at once, and a visible list has to show them. Otherwise a
    // check is enough, and listing waits for the next show or entries().
    const bool readNow = fileList_ || list()->isVisible();
    FolderContents contents;
    if (readNow)
        contents = ReadForFileList(full);
    else
        CheckFolderReadable(full);
    SetCurrentFolder(full);
    directory_ = full;
    // The rows still belong to the old folder; ShowContents sets this again once a whole folder is
    // shown.
    listed_ = false;
    if (readNow)
        ShowContents(std::move(contents));
    if (driveCombo_)
        driveCombo_->ShowDriveOf(directory_);
}

void TDirectoryListBox::setFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    if (!fileList_)
        return;
    // fileList_ is already set, because ShowContents hands the files to it.
    ShowContents(ReadForFileList(directory_));
}

FolderContents TDirectoryListBox::ReadForFileList(const std::string& folder) const
{
    return painted_ ? ReadFolder(folder) : ReadFolder(folder, LargeFolder);
}

// A folder read only in part is shown by its path alone until the first frame is out.
void TDirectoryListBox::ShowContents(FolderContents contents) const
{
    // A partial read is dropped rather than shown as complete: the file list gets no names, and
    // listed_ stays false so that FirstPainted asks for the full read.
    if (!contents.whole) {
        ShowFolderEntries(list(), directory_, {});
        listed_ = false;
        contents = {};
    } else {
        ShowSubfolders(std::move(contents.subfolders));
    }
    if (fileList_)
        fileList_->ShowFolder(directory_, std::move(contents.files));
}

void TDirectoryListBox::FirstPainted()
{
    if (painted_)
        return;
    // Set before the deferred read, so later paints queue no second one and later moves read
    // without the limit.
    painted_ = true;
    // A zero timer fires from the event loop, after this paint event has finished; with the list
    // as its context, it is dropped if the list is destroyed.
    if (!listed_)
        QTimer::singleShot(0, list(), [this] {
            // A move or entries() may have listed the folder since the timer was set.
            if (!listed_)
                Application->RunHandler([this] { ShowContents(ReadFolder(directory_)); });
        });
}

void TDirectoryListBox::ShowSubfolders(std::vector<std::string> subfolders) const
{
    subfolders_ = std::move(subfolders);
    // Sorted before the rows are made, so row order and subfolders_ agree, which FolderOfEntry
    // relies on.
    SortIgnoringCase(subfolders_);
    ShowFolderEntries(list(), directory_, subfolders_);
    listed_ = true;
}

void TDirectoryListBox::EnsureListed() const
{
    if (listed_)
        return;
    FolderContents contents;
    try {
        // When this raises, contents stays empty and the folder still counts as listed, so the
        // read is not tried again until a later move.
        contents = ReadFolder(directory_);
    } catch (const EInOutError&) {
        // A folder that can no longer be read shows its path alone.
    }
    ShowSubfolders(std::move(contents.subfolders));
    if (fileList_)
        fileList_->ShowFolder(directory_, std::move(contents.files));
}

void TDirectoryListBox::setItemHeight(int height)
{
    static_cast<RowHeightDelegate*>(list()->itemDelegate())->setHeight(height);
}

std::vector<std::string> TDirectoryListBox::entries() const
{
    // Makes subfolders_ belong to directory_ even if the browser was never shown.
    EnsureListed();
    std::vector<std::string> entries = FolderLevels(directory_);
    entries.insert(entries.end(), subfolders_.begin(), subfolders_.end());
    return entries;
}

void TDirectoryListBox::DblClickEntry(int index)
{
    if (index < 0 || index >= list()->count())
        return;
    list()->setCurrentRow(index);
    Fire(this, OnDblClick);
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
    if (folder != directory_)
        setDirectory(folder);
}

// Turns a row into a path. In /usr/lib, row 1 joins "/" and "usr" to give /usr, while row 4 is
// past the three levels and gives subfolders_[1] inside /usr/lib. The callers have checked the
// range.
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
