#pragma once
// The GStreamer devices: each open device is a playbin pipeline of its own. They are built as a
// module that the program loads at the first device opened.

#include "platform/mci/MediaDevice.h"

// Opens the file and waits, bounded in time, until its pipeline has prerolled or has failed. The
// device hands the ends of its plays to the event loop through toLoop.
using TOpenGstDevice = std::unique_ptr<TMediaDevice>(const std::string& fileName, TMciDeviceType type,
                                                     std::function<void(std::function<void()>)> toLoop);

// The module's entry, found by this name.
inline constexpr const char* OpenGstDeviceSymbol = "SonvaleOpenGstDevice";
extern "C" TOpenGstDevice* const SonvaleOpenGstDevice;
