#pragma once
// The GStreamer devices: each open device is a playbin pipeline of its own.

#include "platform/mci/MediaDevice.h"

// Opens the file and waits, bounded in time, until its pipeline has prerolled or has failed.
std::unique_ptr<TMediaDevice> OpenGstDevice(const std::string& fileName, TMciDeviceType type);
