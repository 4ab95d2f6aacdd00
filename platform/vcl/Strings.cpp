#include "platform/vcl/Strings.h"

#include "platform/rtl/Exception.h"
#include "platform/vcl/LetterCase.h"

#include <iterator>
#include <limits>
#include <new>

namespace {

Exception NoRoom() { return Exception("Unable to insert a line"); }

} // namespace

void TStrings::Add(const std::string& s)
{
    if (count() == std::numeric_limits<int>::max())
        throw NoRoom();
    std::string item;
    try {
        item = s;
    } catch (const std::bad_alloc&) {
        throw NoRoom();
    }
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    try {
        items_.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        // The views were told of a row that never came: make them count again.
        endInsertRows();
        beginResetModel();
        endResetModel();
        throw NoRoom();
    }
    endInsertRows();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    beginRemoveRows(QModelIndex(), index, index);
    items_.erase(items_.begin() + index);
    endRemoveRows();
}

void TStrings::Clear()
{
    beginResetModel();
    items_.clear();
    endResetModel();
}

int TStrings::IndexOf(const std::string& s) const
{
    for (int i = 0; i < count(); ++i) {
        if (SameTextIgnoringCase(items_[static_cast<size_t>(i)], s))
            return i;
    }
    return -1;
}

void TStrings::Assign(std::vector<std::string> items)
{
    std::deque<std::string> replacement(std::make_move_iterator(items.begin()),
                                        std::make_move_iterator(items.end()));
    beginResetModel();
    items_.swap(replacement);
    endResetModel();
}

int TStrings::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant TStrings::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    const std::string& item = items_[static_cast<size_t>(index.row())];
    return QString::fromUtf8(item.data(), qsizetype(item.size()));
}
