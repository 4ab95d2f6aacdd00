#pragma once
// A notification on the desktop: a summary and a body that the session's notification server
// shows for a while, beside whatever window is in front. A courtesy: where there is no session
// bus or no server there, or the server fails, nothing is shown and nothing is said.

#include <string>
#include <utility>

class TDesktopNotification {
public:
    TDesktopNotification(std::string summary, std::string body) : summary_(std::move(summary)), body_(std::move(body))
    {
    }

    // Hands the notification to the server without waiting for its answer, under the program's
    // name.
    void Show() const;

private:
    std::string summary_;
    std::string body_;
};
