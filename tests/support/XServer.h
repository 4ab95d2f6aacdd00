#pragma once
// An X server of a test's own (Xvfb, on a free display) and what a person sees on it: the
// windows shown, closing one as its title bar's close button does, and the colours it shows.

#include <QProcess>

#include <cstdint>
#include <string>
#include <vector>

class XServer {
public:
    // Waits, at most 10 s, until the server takes connections.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"; empty when the server did not start.
    const std::string& display() const { return display_; }

    // The top-level windows mapped now.
    std::vector<uint32_t> ShownWindows() const;
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager does.
    void Close(uint32_t window) const;
    // The number of different colours in what the window shows.
    int ColoursShown(uint32_t window) const;

private:
    QProcess server_;
    std::string display_;
};
