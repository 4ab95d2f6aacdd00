// winplay3.exe LISTFILE: plays the entries of a list file in order, in a window of its own. The
// list is read once at start, so the file may be overwritten at once. With
// SONVALE_PLAYER_QUIT_AT_END set it ends after the last entry. Exits 1 when the list cannot be
// read.

#include "tools/winplay3/PlayList.h"
#include "tools/winplay3/PlayerWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "winplay3.exe: usage: winplay3.exe LISTFILE\n");
        return 2;
    }
    const bool quitAtEnd = std::getenv("SONVALE_PLAYER_QUIT_AT_END") != nullptr;
    try {
        PlayerWindow window(PlayList(ReadListFile(argv[1])), quitAtEnd);
        window.show();
        QTimer::singleShot(0, &window, [&window] { window.Start(); });
        return application.exec();
    } catch (const std::exception& error) {
        const std::string line = std::string("cannot play the list ") + argv[1] + ": " + error.what();
        std::fprintf(stderr, "winplay3.exe: %s\n", line.c_str());
        if (!quitAtEnd)
            QMessageBox::critical(nullptr, QStringLiteral("winplay3"), QString::fromStdString(line));
        return 1;
    }
}
