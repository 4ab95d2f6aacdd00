#include "platform/vcl/ListBox.h"

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FocusMark.h"
#include "platform/vcl/QtKeys.h"
#include "platform/vcl/RowHeight.h"
#include "platform/vcl/StringsModel.h"
#include "platform/vcl/Widget.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

bool HoldsLocalFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// A local file by its path, in the bytes the file system holds; any other URL as written.
std::vector<std::string> DroppedPaths(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        paths.push_back(url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString()
                                          : url.toString().toStdString());
    return paths;
}

// The view behind a list box. A person's selection change, by one mouse gesture (press to
// release) or one key press, is reported once the gesture is over; a press on an item counts
// even when it leaves the selection as it was.
class ListView : public QListView {
public:
    std::function<void()> onUserSelect;
    std::function<bool(const QKeyEvent&)> onKeyDown;
    std::function<bool()> takesDrops;
    std::function<void(const std::vector<std::string>&)> onDropFiles;

    // Must follow setModel, which gives the view a new selection model; connections to the old one
    // would report nothing.
    void WatchSelection()
    {
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { changed_ = true; });
        // Moving the focus without selecting, as Ctrl with an arrow key does, counts as a change
        // too.
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { changed_ = true; });
    }

protected:
    // Shift without Ctrl makes the range from the anchor the whole selection, as in the list
    // boxes these stand in for; Qt would keep what earlier Ctrl+clicks selected.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
        const bool input = event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                                     event->type() == QEvent::KeyPress);
        const Qt::KeyboardModifiers held = input ? static_cast<const QInputEvent*>(event)->modifiers() : Qt::NoModifier;
        if (held.testFlag(Qt::ShiftModifier) && !held.testFlag(Qt::ControlModifier) &&
            command.testFlag(QItemSelectionModel::Current))
            command |= QItemSelectionModel::Clear;
        return command;
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        changed_ = false;
        inGesture_ = true;
        pressedOnItem_ = indexAt(event->position().toPoint()).isValid();
        QListView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QListView::mouseReleaseEvent(event);
        if (!inGesture_)
            return;
        inGesture_ = false;
        if (pressedOnItem_ || changed_)
            onUserSelect();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (onKeyDown(*event))
            return;
        changed_ = false;
        QListView::keyPressEvent(event);
        if (changed_)
            onUserSelect();
    }
    // The drag's cursor shows a drop is taken only where it brings a file.
    void dragEnterEvent(QDragEnterEvent* event) override { TakeOrRefuse(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { TakeOrRefuse(*event); }
    void dropEvent(QDropEvent* event) override
    {
        if (!TakeOrRefuse(*event))
            return;
        // The drag's source waits until the drop returns: what the drop brings is taken after,
        // so that a message it shows does not hold the source up.
        QMetaObject::invokeMethod(
            this, [this, paths = DroppedPaths(*event->mimeData())] { onDropFiles(paths); }, Qt::QueuedConnection);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        if (hasFocus() && !currentIndex().isValid())
            MarkFirstRow();
    }

private:
    bool TakeOrRefuse(QDropEvent& event)
    {
        const bool taken = takesDrops() && HoldsLocalFile(*event.mimeData());
        if (taken)
            event.acceptProposedAction();
        else
            event.ignore();
        return taken;
    }

    // The view marks only a current item; a list that has none yet (empty, or refilled) would
    // show no sign of its focus, where the keys' first move lands on the first row.
    void MarkFirstRow()
    {
        QStyleOptionViewItem row;
        initViewItemOption(&row);
        const QModelIndex first = model()->index(0, 0);
        row.rect = first.isValid() ? visualRect(first)
                                   : QRect(0, 0, viewport()->width(), itemDelegate()->sizeHint(row, first).height());
        QPainter painter(viewport());
        DrawFocusMark(painter, row.rect, row.palette, false);
    }

    bool changed_ = false;
    bool inGesture_ = false;
    bool pressedOnItem_ = false;
};

// What a person's hand sends: the events, in turn, at the middle of the item once it is in view.
void MouseOnItem(QListView* view, const QModelIndex& item, std::initializer_list<QEvent::Type> events,
                 Qt::KeyboardModifiers modifiers)
{
    if (!item.isValid())
        return;
    // Scrolling comes first, because visualRect gives the item's place at the current scroll
    // position and the events need a point inside the viewport.
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QWidget* viewport = view->viewport();
    for (const QEvent::Type type : events) {
        // Qt's buttons are those still down after the event, so a release carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, modifiers);
        // sendEvent returns after the event is handled, so any OnClick or OnDblClick has run by
        // the time this function ends.
        QApplication::sendEvent(viewport, &event);
    }
}

Qt::KeyboardModifiers Modifiers(TShiftState shift)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shift & ssShift);
    modifiers.setFlag(Qt::ControlModifier, shift & ssCtrl);
    return modifiers;
}

// The rows the selection holds, marked by index.
std::vector<bool> SelectedRows(const QItemSelectionModel& selection, int rows)
{
    std::vector<bool> marked(static_cast<size_t>(rows));
    for (const QItemSelectionRange& range : selection.selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            marked[static_cast<size_t>(row)] = true;
    }
    return marked;
}

// Where the focus goes when the marked rows go: it stays on a row that stays; from a row that
// goes it passes to the nearest row above that stays, or else to the first that stays. The
// row is counted in the list left; -1 for none.
int FocusAfterRemoving(int current, const std::vector<bool>& marked)
{
    if (current < 0)
        return -1;
    int target = current;
    while (target >= 0 && marked[static_cast<size_t>(target)])
        --target;
    if (target < 0)
        target = static_cast<int>(std::find(marked.begin(), marked.end(), false) - marked.begin());
    if (target == static_cast<int>(marked.size()))
        return -1;
    return target - static_cast<int>(std::count(marked.begin(), marked.begin() + target, true));
}

} // namespace

auto TCustomListBox::view() const { return static_cast<QListView*>(widget()); }

TCustomListBox::TCustomListBox(TWinControl* parent)
    : TControl(parent, new ListView), items_(std::make_unique<TStrings>())
{
    auto* list = static_cast<ListView*>(view());
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setItemDelegate(new RowHeightDelegate(list));
    list->setModel(items_->model());
    list->WatchSelection();
    list->onUserSelect = [this] { Fire(this, OnClick); };
    list->onKeyDown = [this](const QKeyEvent& event) { return FireKeyDown(this, OnKeyDown, event); };
    list->takesDrops = [this] { return static_cast<bool>(OnDropFiles); };
    list->onDropFiles = [this](const std::vector<std::string>& paths) {
        Application->RunHandler([&] { OnDropFiles(this, paths); });
    };
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(false);
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [this] { Fire(this, OnDblClick); });
}

TCustomListBox::~TCustomListBox() = default;

bool TCustomListBox::selected(int index) const
{
    items_->AnnounceAddedRows();
    return view()->selectionModel()->isSelected(items_->model()->index(index));
}

void TCustomListBox::setSelected(int index, bool selected)
{
    items_->AnnounceAddedRows();
    // Changes the selection but not the current item, so itemIndex stays as it was.
    view()->selectionModel()->select(items_->model()->index(index),
                                     selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int TCustomListBox::itemIndex() const
{
    const QModelIndex current = view()->currentIndex();
    if (current.isValid())
        return current.row();
    // Until an item becomes current, a list of three items reports 0 and an empty one -1.
    return items_->count() > 0 ? 0 : -1;
}

int TCustomListBox::DeleteSelected()
{
    items_->AnnounceAddedRows();
    QItemSelectionModel* selection = view()->selectionModel();
    const std::vector<bool> marked = SelectedRows(*selection, items_->count());
    const int focus = FocusAfterRemoving(view()->currentIndex().row(), marked);
    const int removed = items_->DeleteMarked(marked);
    if (focus >= 0)
        selection->setCurrentIndex(items_->model()->index(focus), QItemSelectionModel::NoUpdate);
    return removed;
}

void TCustomListBox::setItemHeight(int height)
{
    // The cast relies on the delegate installed by the constructor.
    static_cast<RowHeightDelegate*>(view()->itemDelegate())->setHeight(height);
}

void TCustomListBox::ClickItem(int index, TShiftState shift)
{
    items_->AnnounceAddedRows();
    MouseOnItem(view(), items_->model()->index(index), {QEvent::MouseButtonPress, QEvent::MouseButtonRelease},
                Modifiers(shift));
}

void TCustomListBox::DblClickItem(int index)
{
    items_->AnnounceAddedRows();
    MouseOnItem(
        view(), items_->model()->index(index),
        {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease},
        Qt::NoModifier);
}

TListBox::TListBox(TWinControl* parent) : TCustomListBox(parent) { SetAccessibleName(this, "List"); }
