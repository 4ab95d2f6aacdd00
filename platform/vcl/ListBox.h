#pragma once
// List boxes: a list view over TStrings with extended multi-selection. The current index is
// the focused item, -1 only while the list is empty. Items added or removed from code never
// raise OnClick; a selection change by mouse or keyboard does. OnKeyDown sees a key pressed in
// the list before the list moves or selects by it. A focused list marks its focused item, or
// the first row while none is, with the focus rectangle. While OnDropFiles is set the list
// takes a drop of files (a URI list holding at least one local file), and the drag's cursor says
// so; a drag with none is refused.

#include "platform/vcl/Control.h"
#include "platform/vcl/KeyEvent.h"
#include "platform/vcl/ShiftState.h"
#include "platform/vcl/Strings.h"

#include <string>
#include <vector>

// The paths dropped, in the order of the drag; a URL that names no local file comes as written.
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& Files)>;

class TCustomListBox : public TControl {
public:
    TStrings& items() { return *items_; }
    const TStrings& items() const { return *items_; }

    bool selected(int index) const;
    void setSelected(int index, bool selected);
    int itemIndex() const;
    void setItemHeight(int height);
    // Removes every selected item in one change to the list, however many there are; the rest
    // keep their order and none is selected. The focus moves as it would were the items removed
    // one at a time from the last up. Returns how many went.
    int DeleteSelected();

    // What a person does: a click on item index with the modifiers held (Shift extends the
    // range from the anchor, Ctrl toggles), and a double-click on it.
    void ClickItem(int index, TShiftState shift = ssNone);
    void DblClickItem(int index);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TDropFilesEvent OnDropFiles;

protected:
    explicit TCustomListBox(TWinControl* parent);
    ~TCustomListBox() override;

private:
    auto view() const;
    std::unique_ptr<TStrings> items_;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TWinControl* parent);
};
