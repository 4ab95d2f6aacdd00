#include "tests/desktop/DesktopSession.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/Processes.h"

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Starts a server that writes where it can be reached on the given descriptor (Xvfb's
// -displayfd, dbus-daemon's --print-address) and reads that first line, waiting at most 10 s.
// The server leads a process group, which what it starts keeps, so all of it can be ended.
pid_t StartServer(std::vector<std::string> arguments, const std::string& descriptorOption, std::string& line)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        const int writeEnd = fcntl(pipeEnds[1], F_DUPFD, 10); // without close-on-exec
        if (descriptorOption.back() == '=')
            arguments.push_back(descriptorOption + std::to_string(writeEnd));
        else
            arguments.insert(arguments.end(), {descriptorOption, std::to_string(writeEnd)});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    line.clear();
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char byte = 0;
    while (child > 0 && poll(&readable, 1, 10000) == 1 && read(pipeEnds[0], &byte, 1) == 1 && byte != '\n')
        line += byte;
    close(pipeEnds[0]);
    return child;
}

bool GroupHasEnded(pid_t group)
{
    for (const ProcessEntry& process : Processes()) {
        if (process.group == group && !process.ended)
            return false;
    }
    return true;
}

// The bus's services (the accessibility bus and its registry) leave the bus's process tree as
// they start, so they are ended by its group: none of them outlives the test.
void End(pid_t& group)
{
    if (group > 0) {
        kill(-group, SIGTERM);
        WaitForChild(group, std::chrono::seconds(10));
        if (!Eventually([&] { return GroupHasEnded(group); }, std::chrono::seconds(10),
                        "the processes the server started to end"))
            kill(-group, SIGKILL);
    }
    group = -1;
}

} // namespace

std::string DesktopSession::Start()
{
    std::string display;
    server_ =
        StartServer({"Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, "-displayfd", display);
    if (display.empty())
        return "Xvfb did not start";
    setenv("DISPLAY", (":" + display).c_str(), 1);
    std::string address;
    bus_ = StartServer({"dbus-daemon", "--session", "--nofork"}, "--print-address=", address);
    if (address.empty())
        return "no session bus: dbus-daemon did not start";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    return "";
}

void DesktopSession::Stop()
{
    // The accessibility bus's launcher ends with the session bus it was started on.
    End(bus_);
    End(server_);
}

std::string RunCommand(const std::string& program, const std::vector<std::string>& arguments)
{
    QProcess process;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.start(QString::fromStdString(program), list);
    if (!process.waitForFinished(int(WaitTime(std::chrono::seconds(10)).count()))) {
        process.kill();
        process.waitForFinished(10000);
        return "";
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
               ? process.readAllStandardOutput().toStdString()
               : "";
}
