#pragma once
// A window's first look at each key pressed in it, before the focused control has it; for the
// forms' own code only.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

class KeyPreview : public QObject {
public:
    // preview says whether it dealt with the key, which then goes no further. The watch ends
    // with the window.
    KeyPreview(QWidget* window, std::function<bool(const QKeyEvent&)> preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FirstToHear(const QObject* watched) const;
    QWidget* window_;
    std::function<bool(const QKeyEvent&)> preview_;
};
