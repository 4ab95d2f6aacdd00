#include "platform/vcl/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, std::function<bool(const QKeyEvent&)> preview)
    : QObject(window), window_(window), preview_(std::move(preview))
{
    // A key goes to the focused widget first, through the application's filters; only there
    // can the window look at it before the widget does.
    QApplication::instance()->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !FirstToHear(watched))
        return false;
    return preview_(*static_cast<QKeyEvent*>(event));
}

// A key the focused widget leaves goes on to its parents, through the filters again: the window
// looks at it once, where it was first sent. That is the window's focused widget, or the window
// itself while none of its widgets has the focus.
bool KeyPreview::FirstToHear(const QObject* watched) const
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window_)
        return watched == focus;
    return watched == window_;
}
