// Preloaded into an installed copy of the program run by an ordinary user, it does what that
// user does at the desk: PLAY the first MP3 file of the start folder, Encode its first WAVE file
// in MP3 ENCODE Mode, then Save List with a typed name. It prints what the window shows after
// each step and the text of every message box (which it closes), types the name into the save
// dialog, and closes the window at the end.

#include "tests/install/ClickThrough.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const char* const ListName = "typed list";

void Say(const char* step, QWidget* window)
{
    const QAbstractItemView* list = window ? View(window, "LIST:") : nullptr;
    std::printf("%s: list %d\n", step, list ? list->model()->rowCount() : -1);
    std::fflush(stdout);
}

// Once the file list shows a file whose name ends so, at most 10 s from now, runs then.
void WhenListed(const QString& ending, const std::function<void(QWidget*, QAbstractItemView*)>& then)
{
    static int tries;
    tries = 0;
    static std::function<void()> attempt;
    attempt = [ending, then] {
        QWidget* window = MainWindow();
        QAbstractItemView* files = window ? View(window, "Files") : nullptr;
        if (files && files->model()->rowCount() > 0 &&
            files->model()->index(0, 0).data().toString().endsWith(ending, Qt::CaseInsensitive)) {
            then(window, files);
        } else if (++tries > 500) {
            std::printf("no %s file listed\n", qPrintable(ending));
            QCoreApplication::exit(1);
        } else {
            QTimer::singleShot(20, attempt);
        }
    };
    QTimer::singleShot(0, attempt);
}

void AddTheFirstFile(QWidget* window, QAbstractItemView* files)
{
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(0, 0)).center());
    Press(window, "ADD");
}

// A person reads each message box and closes it, and types the list's name into the save dialog.
void AnswerModalWindows()
{
    static QPointer<QFileDialog> typedInto;
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        std::printf("box: %s\n", qPrintable(box->text().replace('\n', " | ")));
        std::fflush(stdout);
        box->accept();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog != typedInto) {
        typedInto = dialog;
        std::printf("dialog in: %s\n", qPrintable(dialog->directory().absolutePath()));
        std::fflush(stdout);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(edit, ListName);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QTimer::singleShot(50, AnswerModalWindows);
}

void SaveAList(QWidget* window, QAbstractItemView* files)
{
    AddTheFirstFile(window, files);
    for (QAction* action : window->actions()) {
        if (action->text() == "&Save List")
            action->trigger();
    }
    Say("Save List", MainWindow());
    MainWindow()->close();
}

void Encode(QWidget* window, QAbstractItemView* files)
{
    AddTheFirstFile(window, files);
    Press(window, "Encode");
    Say("Encode", MainWindow());
    WhenListed(".wav", SaveAList);
}

void Play(QWidget* window, QAbstractItemView* files)
{
    AddTheFirstFile(window, files);
    Press(window, "PLAY");
    Say("PLAY", window);
    auto* tabs = window->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); // MP3 ENCODE Mode
    WhenListed(".wav", Encode);
}

void StartUsing()
{
    unsetenv("LD_PRELOAD"); // the programs the window starts are left alone
    QTimer::singleShot(0, AnswerModalWindows);
    WhenListed(".mp3", Play);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartUsing)
