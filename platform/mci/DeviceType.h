#pragma once
// The device that serves a file, picked by the file's extension.

#include <optional>
#include <string>

enum class TMciDeviceType { waveaudio, sequencer, avivideo, mpegvideo };

// The device for the file's extension, without regard to case; none for any other.
std::optional<TMciDeviceType> DeviceTypeOf(const std::string& fileName);

inline bool HasVideo(TMciDeviceType type)
{
    return type == TMciDeviceType::avivideo || type == TMciDeviceType::mpegvideo;
}
