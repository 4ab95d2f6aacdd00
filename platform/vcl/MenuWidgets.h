#pragma once
// The Qt side of the menus, for the platform's own sources and the tests' seam.

#include "platform/vcl/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The action goes first, before the submenu it shows.
struct TMenuItem::Widgets {
    std::unique_ptr<QMenu> menu; // made when the first entry is added
    QAction action;
};

struct TMainMenu::Bar {
    QMenuBar menuBar;
};

inline auto TMenuItem::action() const { return &widgets_->action; }

inline auto TMainMenu::menuBar() const { return &bar_->menuBar; }
