/*
 * Replaces the height of the usual size hint and keeps its width; setHeight signals the views to
 * ask again.
 */
#include "platform/vcl/RowHeight.h"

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
