#pragma once
// A media device: one opened file that plays, stops where it is and is released when destroyed.
// The factory that opens devices is the seam where a test puts a device of its own.

#include "platform/mci/DeviceType.h"
#include "platform/mci/MciError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TMediaDevice {
public:
    virtual ~TMediaDevice() = default;
    // Plays from the current position to the end and returns at once.
    virtual TMciError Play() = 0;
    // Halts where it is, and returns when it has.
    virtual void Stop() = 0;
    // Milliseconds from the start of the file, and its length; -1 when the device cannot tell.
    virtual int64_t Position() const { return -1; }
    virtual int64_t Length() const { return -1; }

    // On the loop's thread, when a play reaches the end (false) or breaks down (true).
    std::function<void(bool failed)> OnEnd;
};

// Opens a device for the file, ready to play, or throws EMciOpenError.
using TMediaDeviceFactory =
    std::function<std::unique_ptr<TMediaDevice>(const std::string& fileName, TMciDeviceType type)>;

std::unique_ptr<TMediaDevice> OpenMediaDevice(const std::string& fileName, TMciDeviceType type);
// The GStreamer devices, which a factory put in place by a test may open and watch.
std::unique_ptr<TMediaDevice> OpenGstMediaDevice(const std::string& fileName, TMciDeviceType type);
// Replaces the factory; an empty one restores the GStreamer devices.
void SetMediaDeviceFactory(TMediaDeviceFactory factory);
