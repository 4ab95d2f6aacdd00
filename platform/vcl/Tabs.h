#pragma once
// The tab row at the foot of a window. OnClick runs only when a click, or its keyboard
// equivalent SelectNext, changes the selected tab; the row takes no keyboard focus and ignores
// the wheel and the keys.

#include "platform/vcl/Control.h"

#include <vector>

class TTabSet : public TControl {
public:
    explicit TTabSet(TWinControl* parent);
    void setTabs(const std::vector<std::string>& tabs);
    std::vector<std::string> tabs() const;
    int tabIndex() const;
    // Selects a tab from code, without OnClick.
    void setTabIndex(int index);
    void setUnselectedColor(const TColor& color);
    // What a person does: clicks tab index.
    void ClickTab(int index);
    // What the window's keys for the next and the previous tab do: clicks the tab beside the
    // selected one, going round from the last tab to the first and back.
    void SelectNext(bool GoForward);

    TNotifyEvent OnClick;

private:
    auto bar() const;
    bool changingFromCode_ = false;
};
