#pragma once
// The Qt list model over a TStrings, for the platform's own sources and the tests' seam.

#include "platform/vcl/Strings.h"

#include <QAbstractListModel>

class TStringsModel : public QAbstractListModel {
public:
    explicit TStringsModel(const TStrings& strings) : strings_(strings) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    friend class TStrings;
    const TStrings& strings_;
};

inline auto TStrings::model() const { return model_.get(); }
