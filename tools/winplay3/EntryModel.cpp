/*
 * Turns the play list into text, font and colour for the view, reading the list anew at each
 * request and keeping no copy. Whoever changes an entry must therefore call RowChanged, or the
 * view goes on showing the old text.
 */
#include "tools/winplay3/EntryModel.h"

#include <QBrush>
#include <QFont>

QString Minutes(int64_t milliseconds)
{
    const int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    // Minutes are not carried into hours: 3,725,000 ms gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Entries have no children; rows under a valid parent would repeat the list beneath each entry.
int EntryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.count(); }

// The current entry is marked with an arrow, an unplayable one with its reason.
QString EntryModel::Text(int row) const
{
    // Asked again each time the row is formatted until its tags are in, so the receiver meets
    // repeated requests.
    if (!list_.tagsRead(row) && OnTagsWanted)
        OnTagsWanted(row);
    QString text = (row == list_.current() ? QStringLiteral("\u25B6 ") : QStringLiteral("   ")) +
                   QString::fromUtf8(list_.title(row));
    if (list_.duration(row) >= 0)
        text += QStringLiteral("  ") + Minutes(list_.duration(row));
    if (list_.unplayable(row))
        text += QStringLiteral("  (") + QString::fromUtf8(list_.reason(row)) + QLatin1Char(')');
    return text;
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= list_.count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: return Text(row);
    case Qt::ToolTipRole: return QString::fromUtf8(list_.path(row));
    case Qt::FontRole: {
        if (row != list_.current())
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ForegroundRole: return list_.unplayable(row) ? QVariant(QBrush(Qt::gray)) : QVariant();
    default: return {};
    }
}

void EntryModel::RowChanged(int row)
{
    // The check lets callers pass -1 when there was no current entry.
    if (row >= 0 && row < list_.count())
        emit dataChanged(index(row), index(row));
}
