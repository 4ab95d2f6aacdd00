#include "platform/mci/DeviceType.h"

#include <algorithm>
#include <cctype>
#include <map>

std::optional<TMciDeviceType> DeviceTypeOf(const std::string& fileName)
{
    static const std::map<std::string, TMciDeviceType> byExtension{
        {"wav", TMciDeviceType::waveaudio}, {"mid", TMciDeviceType::sequencer},
        {"midi", TMciDeviceType::sequencer}, {"rmi", TMciDeviceType::sequencer},
        {"avi", TMciDeviceType::avivideo}, {"mpg", TMciDeviceType::mpegvideo},
        {"mpeg", TMciDeviceType::mpegvideo}, {"mp3", TMciDeviceType::mpegvideo},
        {"mp2", TMciDeviceType::mpegvideo}};
    const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return std::nullopt;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto found = byExtension.find(extension);
    if (found == byExtension.end())
        return std::nullopt;
    return found->second;
}

bool HasVideo(TMciDeviceType type) { return type == TMciDeviceType::avivideo || type == TMciDeviceType::mpegvideo; }
