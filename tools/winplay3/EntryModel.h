#pragma once
// The list's rows as the view asks for them: only the rows on screen are ever formatted, and a
// change names its row, so the work a view does stays with what is shown, however long the
// list. A row's title, before its tags are read, is its file name; asking for it asks for its
// tags (OnTagsWanted).

#include "tools/winplay3/PlayList.h"

#include <QAbstractListModel>

#include <functional>

class EntryModel : public QAbstractListModel {
public:
    explicit EntryModel(const PlayList& list) : list_(list) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The row's text, marks or tags changed.
    void RowChanged(int row);

    std::function<void(int row)> OnTagsWanted;

private:
    QString Text(int row) const;

    const PlayList& list_;
};

// Minutes and seconds, "0:00" for a time not known.
QString Minutes(int64_t milliseconds);
