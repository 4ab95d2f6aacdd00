/*
 * Keeps each entry's bytes as item data, so reading them back does not depend on the text shown.
 */
#include "platform/vcl/ComboEntries.h"

#include "platform/vcl/ShownText.h"

#include <QAbstractItemView>
#include <QEvent>

void Combo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        update();
    else
        QComboBox::changeEvent(event);
}

void Combo::showPopup()
{
    // Makes up for the font changes that changeEvent kept from the base class.
    view()->window()->setFont(font());
    view()->setFont(font());
    QComboBox::showPopup();
}

void AddEntry(QComboBox* combo, const std::string& bytes)
{
    combo->addItem(ShownText(bytes), QByteArray::fromStdString(bytes));
}

// An index out of range, such as -1 for no selection, gives an empty string.
std::string EntryBytes(const QComboBox* combo, int index) { return combo->itemData(index).toByteArray().toStdString(); }

std::vector<std::string> EntriesBytes(const QComboBox* combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(EntryBytes(combo, i));
    return entries;
}
