#pragma once
// A private desktop for the programs a test starts: an X server (Xvfb) and a session bus, on
// which the accessibility bus starts when it is first asked for. Programs started after Start()
// find both through DISPLAY and DBUS_SESSION_BUS_ADDRESS, which it sets for this process.

#include <string>
#include <sys/types.h>
#include <vector>

class DesktopSession {
public:
    DesktopSession() = default;
    ~DesktopSession() { Stop(); }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Empty when both run; otherwise why not.
    std::string Start();
    void Stop();

private:
    pid_t server_ = -1;
    pid_t bus_ = -1;
};

// Runs a program of the machine (xdotool, xprop) to its end, at most 10 s; its standard output,
// or nothing when it failed. Both are clients of the X server that wait for its reply to their
// last request before they hang up, so what they sent is done when they end.
std::string RunCommand(const std::string& program, const std::vector<std::string>& arguments);
