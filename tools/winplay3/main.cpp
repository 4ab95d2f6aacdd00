// winplay3.exe [--] LISTFILE: plays the entries of a list file in order, in a window of its own,
// and offers itself to the desktop's media keys on the session bus. The list is read once at
// start, so the file may be overwritten at once. With SONVALE_PLAYER_QUIT_AT_END set it ends
// after the last entry. The command line is read before any display is opened, so --help and
// --version answer on a terminal without one.

#include "tools/common/ToolWindow.h"
#include "tools/winplay3/Mpris.h"
#include "tools/winplay3/PlayList.h"
#include "tools/winplay3/PlayerWindow.h"

#include "sonvale/Version.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

namespace {

const char* const Usage = "Usage: winplay3.exe [--help] [--version] [--] LISTFILE\n";

const char* const Help =
    "Plays the entries of a list file (one file a line, lines ended by CR LF) in order, in a window.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the name and version and exit\n"
    "  --           end of the options: the next argument is the list file, even one starting with -\n"
    "\n"
    "Keys: Space pause/resume, Left/Right seek 5 s, Page Up/Page Down or Ctrl+Left/Ctrl+Right\n"
    "previous/next entry, Return play the selected entry, + (or =) and - volume up/down,\n"
    "Esc or Ctrl+Q close.\n"
    "Media keys: MPRIS 2 as org.mpris.MediaPlayer2.winplay3 on the session bus.\n"
    "\n"
    "Exit status: 0 when the list was played or the window closed, 1 when the list cannot be read,\n"
    "2 on a wrong command line.\n";

enum { Played = 0, ListUnreadable = 1, WrongCommandLine = 2 };

int Wrong(const std::string& line)
{
    std::fprintf(stderr, "winplay3.exe: %s\n%s", line.c_str(), Usage);
    return WrongCommandLine;
}

// The list file's name, or the status to end with at once.
std::variant<std::string, int> ReadCommandLine(int argc, char** argv)
{
    std::optional<std::string> list;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options && argument == "--help") {
            std::printf("%s\n%s", Usage, Help);
            return Played;
        }
        if (options && argument == "--version") {
            std::printf("winplay3.exe %s\n", SonvaleVersion);
            return Played;
        }
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.size() > 1 && argument[0] == '-')
            return Wrong("unknown option '" + argument + "'");
        if (list)
            return Wrong("one list file expected, not '" + argument + "' as well");
        list = argument;
    }
    if (!list)
        return Wrong("no list file named");
    return *list;
}

} // namespace

int main(int argc, char** argv)
{
    const std::variant<std::string, int> commandLine = ReadCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&commandLine))
        return *status;
    const std::string& listFile = std::get<std::string>(commandLine);
    QApplication application(argc, argv);
    UseToolIcon();
    const bool quitAtEnd = std::getenv("SONVALE_PLAYER_QUIT_AT_END") != nullptr;
    try {
        PlayerWindow window(PlayList(ReadListFile(listFile)), quitAtEnd);
        Mpris mpris(window);
        window.OnChanged = [&mpris] { mpris.Changed(); };
        window.OnSeeked = [&mpris](int64_t position) { mpris.Seeked(position); };
        window.show();
        // After the first frame is on its way: neither the bus nor the first file holds it up.
        QTimer::singleShot(0, &window, [&] {
            mpris.Connect();
            window.Start();
        });
        return application.exec();
    } catch (const std::exception& error) {
        const std::string line = "cannot play the list " + listFile + ": " + error.what();
        std::fprintf(stderr, "winplay3.exe: %s\n", line.c_str());
        if (!quitAtEnd)
            QMessageBox::critical(nullptr, QStringLiteral("winplay3"), QString::fromStdString(line));
        return ListUnreadable;
    }
}
