#pragma once
// Item views whose rows all have one height, set by the program rather than by the font. The
// focused row carries the list controls' focus mark.

#include <QStyledItemDelegate>

class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // 0 leaves the height to the font.
    void setHeight(int height);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int height_ = 0;
};
