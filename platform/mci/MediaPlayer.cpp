/*
 * Turns the player's commands into calls on the one device it owns, and passes notifications from
 * the event loop on to OnNotify through a window object that commands name only weakly. Open,
 * Play, Stop and Close first take the pending notify request, so it is used up even when the
 * command then raises.
 */
#include "platform/mci/MediaPlayer.h"

TMediaPlayer::TMediaPlayer(TComponent* owner) : TComponent(owner), window_(std::make_shared<TMciWindow>())
{
    window_->OnNotification = [this](TMPNotifyValues kind) {
        notifyValue_ = kind;
        // A notification runs as a posted call of the event loop, which reports what the
        // handler lets escape.
        if (OnNotify)
            OnNotify(this);
    };
}

TMediaPlayer::~TMediaPlayer()
{
    // Goes before the device closes, so that a notification still waiting in the event loop finds
    // its window expired and cannot reach a destroyed player.
    window_.reset();
    if (device_)
        device_->Close({});
}

void TMediaPlayer::Open()
{
    // After setNotify(true) with a device open, this Close takes the request, and the open that
    // follows posts nothing.
    if (device_)
        Close();
    const TMciCallback callback = TakeNotifyRequest(false);
    const auto type = DeviceTypeOf(fileName_);
    try {
        if (!type)
            throw EMciOpenError(TMciError::NoDevice);
        device_ = std::make_unique<TMciDevice>(fileName_, *type);
    } catch (const EMciOpenError& error) {
        const std::string text = error.what();
        throw EMCIDeviceError(text.empty() ? "Unknown error code" : text);
    }
    PostNotification(callback, TMPNotifyValues::nvSuccessful);
}

void TMediaPlayer::Play()
{
    const TMciCallback callback = TakeNotifyRequest(true);
    error_ = RequireDevice().Play(callback);
    paused_ = false;
}

void TMediaPlayer::Stop()
{
    const TMciCallback callback = TakeNotifyRequest(false);
    RequireDevice().Stop(callback);
    paused_ = false;
}

void TMediaPlayer::Pause()
{
    RequireDevice().Pause();
    paused_ = true;
}

void TMediaPlayer::Resume()
{
    error_ = RequireDevice().Resume();
    paused_ = false;
}

void TMediaPlayer::Close()
{
    const TMciCallback callback = TakeNotifyRequest(false);
    if (!device_)
        return;
    device_->Close(callback);
    device_.reset();
    paused_ = false;
}

TMciCallback TMediaPlayer::TakeNotifyRequest(bool byDefault)
{
    // setNotify(false) silences one Play; the next finds no request and notifies by default again.
    const bool requested = notifyRequest_.value_or(byDefault);
    notifyRequest_.reset();
    return requested ? TMciCallback(window_) : TMciCallback();
}

TMciDevice& TMediaPlayer::RequireDevice()
{
    if (!device_)
        throw EMCIDeviceError("No MCI device open");
    return *device_;
}
