/*
 * Holds list items in a deque and reports them to Qt separately: items_ changes at once, while
 * announced_ is the row count the model gives the views. Added items lie beyond announced_ until a
 * queued call or a deletion announces them. Operations that remove or replace items wrap the
 * change in the model's begin and end calls and bring both counts level.
 */
#include "platform/vcl/Strings.h"

#include "platform/rtl/Exception.h"
#include "platform/vcl/LetterCase.h"
#include "platform/vcl/StringsModel.h"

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
    // A UTF-8 character has at most three continuation bytes, so three steps back suffice, and
    // malformed text loses no more than that. If a three-byte character starts at 8190, byte 8192
    // is its last: the length drops to 8191, then 8190, and the character is left out whole.
    for (int back = 0; back < 3 && length > 0 && length < item.size() && (item[length] & 0xc0) == 0x80; ++back)
        --length;
    return QString::fromUtf8(item.data(), qsizetype(length));
}

} // namespace

TStrings::TStrings() : model_(std::make_unique<TStringsModel>(*this)) {}

TStrings::~TStrings() = default;

void TStrings::Add(const std::string& s)
{
    // count() is an int, as are Qt's row numbers, so one more item would not be countable.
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
        // The model is the call's context object, so a call still queued when the list is
        // destroyed is dropped with it.
        QMetaObject::invokeMethod(
            model_.get(), [this] { AnnounceAddedRows(); }, Qt::QueuedConnection);
    }
}

void TStrings::AnnounceAddedRows()
{
    announcing_ = false;
    // Nothing is pending if a direct call, Clear or Assign has levelled the counts before the
    // queued call arrives.
    if (announced_ == count())
        return;
    model_->beginInsertRows(QModelIndex(), announced_, count() - 1);
    announced_ = count();
    model_->endInsertRows();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    // The views must know the row before it can be removed, and announced_ must equal the count
    // for the decrement below to keep them level.
    AnnounceAddedRows();
    model_->beginRemoveRows(QModelIndex(), index, index);
    items_.erase(items_.begin() + index);
    --announced_;
    model_->endRemoveRows();
}

int TStrings::DeleteMarked(const std::vector<bool>& marked)
{
    AnnounceAddedRows();
    if (std::find(marked.begin(), marked.end(), true) == marked.end())
        return 0;
    model_->beginResetModel();
    size_t kept = 0;
    for (size_t index = 0; index < items_.size(); ++index) {
        if (index < marked.size() && marked[index])
            continue;
        // Survivors slide down over the gaps in order; the test avoids moving a string onto
        // itself.
        if (kept != index)
            items_[kept] = std::move(items_[index]);
        ++kept;
    }
    const int removed = count() - static_cast<int>(kept);
    items_.resize(kept);
    announced_ = count();
    model_->endResetModel();
    return removed;
}

void TStrings::Clear()
{
    model_->beginResetModel();
    items_.clear();
    announced_ = 0;
    model_->endResetModel();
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
    // Built before the reset begins, so running out of memory here leaves the list and its views
    // as they were.
    std::deque<std::string> replacement(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    model_->beginResetModel();
    items_.swap(replacement);
    announced_ = count();
    model_->endResetModel();
}

int TStringsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : strings_.announced_; }

QVariant TStringsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= strings_.announced_ || role != Qt::DisplayRole)
        return {};
    return Shown(strings_[index.row()]);
}
