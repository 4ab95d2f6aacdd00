/*
 * Runs one encoding in a Qt window and exports the function that does so as a pointer, under the
 * name RunInWindowSymbol holds.
 */
#include "tools/l3enc/WindowModule.h"

#include "tools/l3enc/ProgressWindow.h"

#include <QApplication>

namespace {

WindowRun RunInWindow(Encoding& encoding, const std::string& name, int& argc, char** argv, bool (*cancelRequested)())
{
    const QApplication display(argc, argv);
    // Tested before the window exists, so the caller can still encode on the terminal.
    if (QApplication::platformName() == QLatin1String("offscreen"))
        return WindowRun::NoWindow;
    ProgressWindow window(encoding, QString::fromStdString(name), cancelRequested);
    return window.Run() ? WindowRun::Finished : WindowRun::Cancelled;
}

} // namespace

extern "C" TRunInWindow* const SonvaleRunInWindow = &RunInWindow;
