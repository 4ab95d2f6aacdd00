#include "platform/vcl/Strings.h"

#include "platform/rtl/Exception.h"
#include "platform/vcl/LetterCase.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>

namespace {

Exception NoRoom() { return Exception("Unable to insert a line"); }

// More than a row on any screen shows: drawing, measuring or reading out a longer item would
// cost its whole length at every repaint.
constexpr size_t LongestShown = 8192;

// The cut falls before a character, not inside one.
QString Shown(const std::string& item)
{
    size_t length = std::min(item.size(), LongestShown);
    for (int back = 0; back < 3 && length > 0 && length < item.size() && (item[length] & 0xc0) == 0x80; ++back)
        --length;
    return QString::fromUtf8(item.data(), qsizetype(length));
}

} // namespace

void TStrings::Add(const std::string& s)
{
    if (count() == std::numeric_limits<int>::max())
        throw NoRoom();
    try {
        items_.push_back(s);
    } catch (const std::bad_alloc&) {
        throw NoRoom();
    }
    // One insertion for a whole run of adds: a million single-row insertions would cost the
    // views and the selection far more than the items themselves.
    if (!announcing_) {
        announcing_ = true;
        QMetaObject::invokeMethod(this, [this] { AnnounceAddedRows(); }, Qt::QueuedConnection);
    }
}

void TStrings::AnnounceAddedRows()
{
    announcing_ = false;
    if (announced_ == count())
        return;
    beginInsertRows(QModelIndex(), announced_, count() - 1);
    announced_ = count();
    endInsertRows();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    AnnounceAddedRows();
    beginRemoveRows(QModelIndex(), index, index);
    items_.erase(items_.begin() + index);
    --announced_;
    endRemoveRows();
}

void TStrings::Clear()
{
    beginResetModel();
    items_.clear();
    announced_ = 0;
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
    announced_ = count();
    endResetModel();
}

int TStrings::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

QVariant TStrings::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= announced_ || role != Qt::DisplayRole)
        return {};
    return Shown(items_[static_cast<size_t>(index.row())]);
}
