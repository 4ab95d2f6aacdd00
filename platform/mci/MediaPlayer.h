#pragma once
// The media player: plays a file through a Media Control Interface device, never shown.

#include "platform/rtl/Exception.h"
#include "platform/vcl/Component.h"

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

class TMediaPlayer : public TComponent {
public:
    explicit TMediaPlayer(TComponent* owner);

    std::string fileName() const { return fileName_; }
    void setFileName(const std::string& fileName) { fileName_ = fileName; }
    // A one-shot request: the next command asks for a completion notification.
    void setNotify(bool notify) { notify_ = notify; }
    bool notify() const { return notify_; }

    // Halts the open device where it is; "No MCI device open" when none is open.
    void Stop();

    TNotifyEvent OnNotify;

private:
    std::string fileName_;
    bool notify_ = false;
    bool deviceOpen_ = false;
};
