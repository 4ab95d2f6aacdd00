/*
 * Forwards each command to the media device and keeps at most one play's callback, which whatever
 * ends that play posts and then clears.
 */
#include "platform/mci/MciDevice.h"

TMciDevice::TMciDevice(const std::string& fileName, TMciDeviceType type) : media_(OpenMediaDevice(fileName, type))
{
    media_->OnEnd = [this](bool failed) { Ended(failed); };
}

TMciError TMciDevice::Play(const TMciCallback& callback)
{
    EndPendingPlay(TMPNotifyValues::nvSuperseded);
    const TMciError error = media_->Play();
    // Stored only once the play is accepted, so a refused one leaves nothing to post later.
    if (error == TMciError::None)
        pendingPlay_ = callback;
    return error;
}

void TMciDevice::Stop(const TMciCallback& callback)
{
    media_->Stop();
    EndPendingPlay(TMPNotifyValues::nvAborted);
    PostNotification(callback, TMPNotifyValues::nvSuccessful);
}

void TMciDevice::Pause() { media_->Stop(); }

TMciError TMciDevice::Resume() { return media_->Play(); }

void TMciDevice::Close(const TMciCallback& callback)
{
    // media_ is null from here on, so Play, Stop, Position and the like must not follow.
    media_.reset();
    EndPendingPlay(TMPNotifyValues::nvAborted);
    PostNotification(callback, TMPNotifyValues::nvSuccessful);
}

void TMciDevice::Ended(bool failed)
{
    EndPendingPlay(failed ? TMPNotifyValues::nvFailure : TMPNotifyValues::nvSuccessful);
}

void TMciDevice::EndPendingPlay(TMPNotifyValues kind)
{
    PostNotification(pendingPlay_, kind);
    pendingPlay_.reset();
}
