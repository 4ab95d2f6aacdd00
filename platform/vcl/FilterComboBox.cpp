/*
 * Turns a filter text into the entries of a combo box and hands the chosen entry's pattern to the
 * linked file list. setFilter rebuilds entries_ and the box's rows together, so a row's index also
 * finds its pattern; mask and SelectEntry rely on that. The list receives a pattern when the
 * filter changes, when it is linked and when an entry is chosen.
 */
#include "platform/vcl/FilterComboBox.h"

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComboEntries.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/LetterCase.h"
#include "platform/vcl/Widget.h"

auto TFilterComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

TFilterComboBox::TFilterComboBox(TWinControl* parent) : TControl(parent, new Combo)
{
    SetAccessibleName(this, "File type");
    setFixedCaptions(); // the program's own descriptions
    setFilter("All files (*.*)|*.*");
    // Qt emits activated for a user's choice, not for setCurrentIndex, so SelectEntry can set the
    // index without calling itself again.
    QObject::connect(combo(), &QComboBox::activated, combo(), [this](int index) { SelectEntry(index); });
}

void TFilterComboBox::setFilter(const std::string& filter)
{
    if (SameTextIgnoringCase(filter, filter_))
        return;
    filter_ = filter;
    entries_ = ParseFilter(filter);
    combo()->clear();
    for (const TFilterEntry& entry : entries_)
        AddEntry(combo(), entry.description);
    combo()->setCurrentIndex(0);
    // An empty filter gives no entries, and the linked list then keeps the mask it has.
    if (fileList_ && !entries_.empty())
        fileList_->setMask(entries_.front().pattern);
}

std::string TFilterComboBox::mask() const
{
    const int index = combo()->currentIndex();
    return index >= 0 ? entries_[size_t(index)].pattern : "";
}

void TFilterComboBox::setFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_ && !entries_.empty())
        fileList_->setMask(mask());
}

void TFilterComboBox::SelectEntry(int index)
{
    if (index < 0 || index >= combo()->count())
        return;
    combo()->setCurrentIndex(index);
    if (fileList_)
        Application->RunHandler([&] { fileList_->setMask(entries_[size_t(index)].pattern); });
}

std::vector<std::string> TFilterComboBox::descriptions() const { return EntriesBytes(combo()); }
