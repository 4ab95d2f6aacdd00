// Preloaded into an installed copy of the program, it does what a person at the desk does at a
// first start: once the start folder's files are listed, it clicks the first, then ADD, then
// PLAY, and prints what the window shows then (the tool folder, whether Options opened, how
// many items the list kept) before it closes the window.

#include "tests/install/ClickThrough.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void AddTheFirstFileAndPlay(QWidget* window, QAbstractItemView* files)
{
    const auto* edit = VisibleChild<QLineEdit>(window, [](QLineEdit* line) { return line->isReadOnly(); });
    std::printf("Edit1: %s\n", edit ? qPrintable(edit->text()) : "(none)");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(0, 0)).center());
    Press(window, "ADD");
    Press(window, "PLAY");
    std::printf("Options: %s\n", VisibleWindow("Options") ? "shown" : "hidden");
    // The list is named by the label over it.
    const QAbstractItemView* list = View(window, "LIST:");
    std::printf("List: %d\n", list ? list->model()->rowCount() : -1);
    std::fflush(stdout);
    window->close();
}

// The start folder is listed after the first frame: wait for it, at most 10 s.
void AwaitTheFiles()
{
    static int tries = 0;
    QWidget* window = VisibleWindow("Olven Sonvale v1.2");
    QAbstractItemView* files = window ? View(window, "Files") : nullptr;
    if (files && files->model()->rowCount() > 0) {
        AddTheFirstFileAndPlay(window, files);
    } else if (++tries > 500) {
        std::printf("no files listed\n");
        QCoreApplication::exit(1);
    } else {
        QTimer::singleShot(20, AwaitTheFiles);
    }
}

void StartPressing()
{
    unsetenv("LD_PRELOAD"); // the programs PLAY starts are left alone
    QTimer::singleShot(0, AwaitTheFiles);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartPressing)
