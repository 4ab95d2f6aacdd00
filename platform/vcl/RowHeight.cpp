/*
 * Gives the rows of an item view one set height, and replaces the style's focus rectangle with the
 * shared focus mark.
 */
#include "platform/vcl/RowHeight.h"

#include "platform/vcl/FocusMark.h"

void RowHeightDelegate::setHeight(int height)
{
    height_ = height;
    emit sizeHintChanged(QModelIndex());
}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (height_ > 0)
        size.setHeight(height_);
    return size;
}

void RowHeightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem unmarked(option);
    // Cleared only in the copy: the original option still says whether to draw the mark, which
    // goes on top of the finished row.
    unmarked.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, unmarked, index);
    if (option.state & QStyle::State_HasFocus)
        DrawFocusMark(*painter, option.rect, option.palette, option.state & QStyle::State_Selected);
}
