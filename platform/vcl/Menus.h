#pragma once
// The main menu: a menu bar of items, each a command, a separator ("-") or a submenu. Captions
// carry "&" before the access letter. The click handler of an item that holds a submenu runs
// each time the submenu is about to drop down.

#include "platform/vcl/Component.h"

#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TForm;

class TMenuItem : public TComponent {
public:
    // A top menu when parent is the main menu, otherwise an entry of parent's submenu.
    TMenuItem(TComponent* parent, const std::string& caption);
    ~TMenuItem() override;

    std::string caption() const;
    void setCaption(const std::string& caption);
    std::string hint() const { return hint_; }
    void setHint(const std::string& hint) { hint_ = hint; }
    // Such as "Alt+L"; shown at the right of the item, and active while the window that shows
    // the menu has focus.
    void setShortCut(const std::string& shortCut);
    std::string shortCut() const;
    const std::vector<TMenuItem*>& items() const { return items_; }
    QAction* action() const { return action_; }

    // What a person does: chooses the item, or opens its submenu.
    void Click();

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    QMenu* Submenu();
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
    std::string hint_;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
    // The form shows the menu bar above its client area.
    explicit TMainMenu(TForm* form);
    ~TMainMenu() override;
    QMenuBar* menuBar() const { return menuBar_; }
    const std::vector<TMenuItem*>& items() const { return items_; }

private:
    friend class TMenuItem;
    QMenuBar* menuBar_;
    std::vector<TMenuItem*> items_;
};
