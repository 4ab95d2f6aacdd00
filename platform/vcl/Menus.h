#pragma once
// The main menu: a menu bar of items, each a command, a separator ("-") or a submenu. Captions
// carry "&" before the access letter. The click handler of an item that holds a submenu runs
// each time the submenu is about to drop down. The Qt side is platform/vcl/MenuWidgets.h.

#include "platform/vcl/Component.h"

#include <memory>
#include <string>
#include <vector>

class TForm;

class TMenuItem : public TComponent {
public:
    // A top menu when parent is the main menu, otherwise an entry of parent's submenu.
    TMenuItem(TComponent* parent, const std::string& caption);
    ~TMenuItem() override;

    std::string caption() const;
    void setCaption(const std::string& caption);
    // Such as "Alt+L"; shown at the right of the item, and active while the window that shows
    // the menu has focus.
    void setShortCut(const std::string& shortCut);
    std::string shortCut() const;
    const std::vector<TMenuItem*>& items() const { return items_; }
    // The Qt action (platform/vcl/MenuWidgets.h).
    auto action() const;

    // What a person does: chooses the item, or opens its submenu.
    void Click();

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    struct Widgets;
    void AddToSubmenu(TMenuItem* item);
    std::unique_ptr<Widgets> widgets_;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
    // The form shows the menu bar above its client area.
    explicit TMainMenu(TForm* form);
    ~TMainMenu() override;
    // The Qt menu bar (platform/vcl/MenuWidgets.h).
    auto menuBar() const;
    const std::vector<TMenuItem*>& items() const { return items_; }

private:
    friend class TMenuItem;
    struct Bar;
    std::unique_ptr<Bar> bar_;
    std::vector<TMenuItem*> items_;
};
