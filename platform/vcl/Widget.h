#pragma once
// The Qt widget behind a control, for the platform's own sources and the tests' seam: the
// controls' public headers keep its type out of what the windows include.

#include "platform/vcl/Control.h"

#include <QPointer>
#include <QWidget>

struct TControl::WidgetRef {
    WidgetRef(QWidget* widget) : widget(widget) {}
    QPointer<QWidget> widget;
};

inline auto TControl::widget() const { return widget_->widget.data(); }

inline auto TWinControl::clientWidget() const { return client_ ? client_->widget.data() : widget(); }
