#include "platform/vcl/ListBox.h"

#include "platform/vcl/RowHeight.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>

#include <functional>

namespace {

// The view behind a list box. A person's selection change, by one mouse gesture (press to
// release) or one key press, is reported once the gesture is over; a press on an item counts
// even when it leaves the selection as it was.
class ListView : public QListView {
public:
    std::function<void()> onUserSelect;

    void WatchSelection()
    {
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { changed_ = true; });
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { changed_ = true; });
    }

protected:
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
        changed_ = false;
        QListView::keyPressEvent(event);
        if (changed_)
            onUserSelect();
    }

private:
    bool changed_ = false;
    bool inGesture_ = false;
    bool pressedOnItem_ = false;
};

void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(to, &event);
}

} // namespace

TCustomListBox::TCustomListBox(TWinControl* parent) : TControl(parent, new ListView), items_(new TStrings)
{
    auto* list = static_cast<ListView*>(view());
    items_->setParent(list);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setItemDelegate(new RowHeightDelegate(list));
    list->setModel(items_);
    list->WatchSelection();
    list->onUserSelect = [this] { Fire(OnClick); };
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [this] { Fire(OnDblClick); });
}

QListView* TCustomListBox::view() const { return static_cast<QListView*>(widget()); }

bool TCustomListBox::selected(int index) const
{
    return view()->selectionModel()->isSelected(items_->index(index));
}

void TCustomListBox::setSelected(int index, bool selected)
{
    view()->selectionModel()->select(items_->index(index),
                                     selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int TCustomListBox::itemIndex() const
{
    const QModelIndex current = view()->currentIndex();
    if (current.isValid())
        return current.row();
    return items_->count() > 0 ? 0 : -1;
}

void TCustomListBox::setItemHeight(int height)
{
    static_cast<RowHeightDelegate*>(view()->itemDelegate())->setHeight(height);
}

void TCustomListBox::ClickItem(int index, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex item = items_->index(index);
    if (!item.isValid())
        return;
    view()->scrollTo(item);
    const QPoint at = view()->visualRect(item).center();
    SendMouse(view()->viewport(), QEvent::MouseButtonPress, at, modifiers);
    SendMouse(view()->viewport(), QEvent::MouseButtonRelease, at, modifiers);
}

void TCustomListBox::DblClickItem(int index)
{
    const QModelIndex item = items_->index(index);
    if (!item.isValid())
        return;
    view()->scrollTo(item);
    const QPoint at = view()->visualRect(item).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease})
        SendMouse(view()->viewport(), type, at, Qt::NoModifier);
}

TListBox::TListBox(TWinControl* parent) : TCustomListBox(parent) {}
