#pragma once
// The media player: plays a file through a Media Control Interface device, never shown, with no
// buttons of its own and no rewind before a play. The device is picked by the file's extension.
//
// Each command names the player as the window for its notification, when it asks for one:
// Play by default, Open, Stop and Close only after setNotify(true). setNotify is a one-shot
// request that the next command consumes, whether or not that command asks for one; inside Open,
// the Close of the device open before is that command. OnNotify fires for every notification
// that reaches the player, also one of a device closed since.

#include "platform/mci/MciDevice.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Classes.h"

#include <optional>

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

class TMediaPlayer : public TComponent {
public:
    explicit TMediaPlayer(TComponent* owner);
    // Closes the open device; the window is gone, so no notification reaches it.
    ~TMediaPlayer() override;

    std::string fileName() const { return fileName_; }
    void setFileName(const std::string& fileName) { fileName_ = fileName; }
    void setNotify(bool notify) { notifyRequest_ = notify; }
    // The kind of the last notification that reached the player.
    TMPNotifyValues notifyValue() const { return notifyValue_; }
    // The error the last play returned.
    TMciError error() const { return error_; }
    bool deviceOpen() const { return device_ != nullptr; }
    // Milliseconds into the open file, and its length; -1 when no device is open or it cannot tell.
    int64_t position() const { return device_ ? device_->Position() : -1; }
    int64_t length() const { return device_ ? device_->Length() : -1; }
    // A pause holds the play where it is; the play's notification comes when the resumed play
    // ends or is cut short, as though it had not paused.
    bool paused() const { return paused_; }

    // Closes the open device, then opens FileName and waits until it is ready; a device that
    // fails to open raises EMCIDeviceError with the device's text and leaves none open.
    void Open();
    // Plays from the current position to the end and returns at once.
    void Play();
    // Halts the device where it is; it stays open.
    void Stop();
    // Releases the device; never raises.
    void Close();
    void Pause();
    void Resume();

    TNotifyEvent OnNotify;

private:
    TMciCallback TakeNotifyRequest(bool byDefault);
    TMciDevice& RequireDevice();

    std::string fileName_;
    std::optional<bool> notifyRequest_;
    TMPNotifyValues notifyValue_ = TMPNotifyValues::nvSuccessful;
    TMciError error_ = TMciError::None;
    bool paused_ = false;
    std::shared_ptr<TMciWindow> window_;
    std::unique_ptr<TMciDevice> device_;
};
