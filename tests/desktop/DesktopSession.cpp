/*
 * Runs the X server and session bus that tests use, and runs helper commands to their end.
 * StartServer forks each server and reads back the address it chose, which Start puts into this
 * process's environment for later children to inherit. Start keeps each pid even when it reports a
 * failure, so Stop can end whatever was started.
 */
#include "tests/desktop/DesktopSession.h"

#include "tests/support/ChildProcess.h"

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
pid_t StartServer(std::vector<std::string> arguments, const std::string& descriptorOption, std::string& line)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        // Both pipe ends close on exec, so the server keeps just this copy, numbered 10 or higher
        // and clear of the standard streams.
        const int writeEnd = fcntl(pipeEnds[1], F_DUPFD, 10); // without close-on-exec
        // An option ending in "=" takes the number in the same argument, "--print-address=10";
        // otherwise it follows as its own, "-displayfd" "10".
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
    // While the parent held a write end, read would not see the end of the pipe when the server
    // exits without writing a line.
    close(pipeEnds[1]);
    line.clear();
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char byte = 0;
    // The 10 s limit applies to each byte, not to the whole line. A timeout or an early end leaves
    // line with what had arrived, empty if nothing had.
    while (child > 0 && poll(&readable, 1, 10000) == 1 && read(pipeEnds[0], &byte, 1) == 1 && byte != '\n')
        line += byte;
    close(pipeEnds[0]);
    return child;
}

void End(pid_t& child)
{
    if (child > 0) {
        kill(child, SIGTERM);
        WaitForChild(child, std::chrono::seconds(10));
    }
    // Clearing the pid makes a second Stop harmless, as when the destructor runs after an explicit
    // call, and keeps a reused pid from being signalled.
    child = -1;
}

} // namespace

std::string DesktopSession::Start()
{
    std::string display;
    server_ = StartServer({"Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, "-displayfd",
                          display);
    if (display.empty())
        return "Xvfb did not start";
    // The server picks a free number itself, and 99 becomes ":99".
    setenv("DISPLAY", (":" + display).c_str(), 1);
    std::string address;
    bus_ = StartServer({"dbus-daemon", "--session", "--nofork"}, "--print-address=", address);
    if (address.empty())
        return "no session bus: dbus-daemon did not start";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // An inherited address would lead programs to the accessibility bus of another session.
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
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(10000);
        return "";
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
               ? process.readAllStandardOutput().toStdString()
               : "";
}
