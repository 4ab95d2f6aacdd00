#pragma once
// What a module preloaded into the program finds of its windows and presses, as a person at the
// desk does: a window by its title, a list by the label that names it, a button by its caption.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdio>

inline QWidget* VisibleWindow(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

inline QWidget* MainWindow() { return VisibleWindow("Olven Sonvale v1.2"); }

template <class Widget, class Matches>
Widget* VisibleChild(QWidget* window, Matches matches)
{
    for (Widget* child : window->findChildren<Widget*>()) {
        if (child->isVisible() && matches(child))
            return child;
    }
    return nullptr;
}

inline QAbstractItemView* View(QWidget* window, const char* name)
{
    return VisibleChild<QAbstractItemView>(window,
                                           [&](QAbstractItemView* view) { return view->accessibleName() == name; });
}

// Clicks the enabled button of that caption; says so when there is none.
inline bool Press(QWidget* window, const char* caption)
{
    auto* button = VisibleChild<QAbstractButton>(
        window, [&](QAbstractButton* b) { return b->isEnabled() && b->text() == caption; });
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        std::printf("no button %s\n", caption);
    return button != nullptr;
}
