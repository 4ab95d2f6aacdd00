#pragma once
// Whether a person could click a widget now: it is enabled and shown, or shown as soon as its
// window is. The test seams that click for a person ask this first.

#include <QWidget>

inline bool ReachableByUser(const QWidget* widget)
{
    return widget->isEnabled() && widget->isVisibleTo(widget->window());
}
