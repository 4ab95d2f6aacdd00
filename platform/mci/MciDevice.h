#pragma once
// An open MCI device: the commands play, stop and close over a media device, each posting the
// notifications the command asked for. A play that asked for one posts it when it ends
// (successful), breaks down (failure), is cut short by a stop or a close (aborted), or is
// followed by another play (superseded).

#include "platform/mci/MediaDevice.h"
#include "platform/mci/Notification.h"

class TMciDevice {
public:
    // Opens the file's device, or throws EMciOpenError.
    TMciDevice(const std::string& fileName, TMciDeviceType type);
    TMciDevice(const TMciDevice&) = delete;
    TMciDevice& operator=(const TMciDevice&) = delete;

    // Returns at once; a refused play is returned and posts nothing.
    TMciError Play(const TMciCallback& callback);
    void Stop(const TMciCallback& callback);
    // Halts the play where it is and plays it on from there: its notification is still to come.
    void Pause();
    TMciError Resume();
    int64_t Position() const { return media_->Position(); }
    int64_t Length() const { return media_->Length(); }
    // Releases the device.
    void Close(const TMciCallback& callback);

private:
    void Ended(bool failed);
    void EndPendingPlay(TMPNotifyValues kind);

    std::unique_ptr<TMediaDevice> media_;
    TMciCallback pendingPlay_;
};
