// Preloaded into the program, it prints where the main window opened and the available area of
// the screen it is on, once the window shows. With SONVALE_HOLD_UNTIL naming a file it keeps the
// program running until that file exists (at most 30 s), so that another copy can start beside
// it; without, it closes the window at once.

#include "tests/install/ClickThrough.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void CloseWhenReleased(QWidget* window, const QString& release)
{
    static int tries = 0;
    if (release.isEmpty() || QFileInfo::exists(release) || ++tries > 600)
        window->close();
    else
        QTimer::singleShot(50, [=] { CloseWhenReleased(window, release); });
}

void ReportWhenShown()
{
    static int tries = 0;
    QWidget* window = MainWindow();
    if (!window) {
        if (++tries > 500) {
            std::printf("no window shown\n");
            QCoreApplication::exit(1);
        } else {
            QTimer::singleShot(20, ReportWhenShown);
        }
        return;
    }
    const QRect frame = window->frameGeometry();
    const QRect area = window->screen()->availableGeometry();
    std::printf("window: %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    std::printf("area: %d %d %d %d\n", area.x(), area.y(), area.width(), area.height());
    std::fflush(stdout);
    CloseWhenReleased(window, qEnvironmentVariable("SONVALE_HOLD_UNTIL"));
}

void StartWatching()
{
    unsetenv("LD_PRELOAD");
    QTimer::singleShot(0, ReportWhenShown);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWatching)
