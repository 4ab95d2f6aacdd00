// Preloaded into the program for the encoder benchmark (encode.sh), it encodes a batch as a user
// does: it switches to the encode tab, whose browser opens at the settings' last folder of that
// mode, selects every file listed there, presses ADD and then Encode, and closes the window once
// it is back. It prints how many items the list kept and exits with 1 when any was kept, so a
// run that encoded less than the whole batch is never timed as if it had done the work.

#include "tests/install/ClickThrough.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
    std::quick_exit(1); // the program's own exit status leaves out how a module ended its loop
}

// Encode runs the whole batch before its click returns, and shows the window again at the end.
void EncodeEveryFile(QWidget* window, QAbstractItemView* files)
{
    const int batch = files->model()->rowCount();
    // A click on the first file and a shift-click on the last, as a user selects them all.
    const auto click = [files](int row, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(files->viewport(), Qt::LeftButton, keys,
                          files->visualRect(files->model()->index(row, 0)).center());
    };
    click(0, {});
    files->scrollTo(files->model()->index(batch - 1, 0));
    click(batch - 1, Qt::ShiftModifier);
    if (!Press(window, "ADD") || !Press(window, "Encode"))
        return Fail("not encoded");
    const QAbstractItemView* list = View(window, "LIST:");
    const int kept = list ? list->model()->rowCount() : -1;
    std::printf("Encode: %d files, list %d\n", batch, kept);
    std::fflush(stdout);
    if (!window->isVisible() || kept != 0)
        return Fail("the batch was not encoded whole");
    window->close();
}

// At most 10 s for the window, and again for the encode tab's folder to be listed.
void AwaitTheWaveFiles()
{
    static int tries = 0;
    QWidget* window = MainWindow();
    QAbstractItemView* files = window ? View(window, "Files") : nullptr;
    if (files && files->model()->rowCount() > 0 &&
        files->model()->index(0, 0).data().toString().endsWith(".wav", Qt::CaseInsensitive)) {
        EncodeEveryFile(window, files);
    } else if (++tries > 500) {
        Fail("no .wav file listed");
    } else {
        QTimer::singleShot(20, AwaitTheWaveFiles);
    }
}

void AwaitTheWindow()
{
    static int tries = 0;
    QWidget* window = MainWindow();
    auto* tabs = window ? window->findChild<QTabBar*>() : nullptr;
    if (tabs) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); // MP3 ENCODE Mode
        QTimer::singleShot(0, AwaitTheWaveFiles);
    } else if (++tries > 500) {
        Fail("no window shown");
    } else {
        QTimer::singleShot(20, AwaitTheWindow);
    }
}

void StartPressing()
{
    unsetenv("LD_PRELOAD"); // the encoders Encode starts are left alone
    QTimer::singleShot(0, AwaitTheWindow);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartPressing)
