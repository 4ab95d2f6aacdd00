/*
 * Maps a file name to its device through a table of lower-case extensions; the name alone decides,
 * whatever the file holds.
 */
#include "platform/mci/DeviceType.h"

#include "platform/rtl/FolderPath.h"

#include <algorithm>
#include <cctype>
#include <map>

std::optional<TMciDeviceType> DeviceTypeOf(const std::string& fileName)
{
    static const std::map<std::string, TMciDeviceType> byExtension{
        {"wav", TMciDeviceType::waveaudio},  {"mid", TMciDeviceType::sequencer}, {"midi", TMciDeviceType::sequencer},
        {"rmi", TMciDeviceType::sequencer},  {"avi", TMciDeviceType::avivideo},  {"mpg", TMciDeviceType::mpegvideo},
        {"mpeg", TMciDeviceType::mpegvideo}, {"mp3", TMciDeviceType::mpegvideo}, {"mp2", TMciDeviceType::mpegvideo}};
    const std::string dotted = ExtensionOf(fileName);
    if (dotted.empty())
        return std::nullopt;
    // The first character is taken to be the dot, so ".MID" becomes "MID" and then "mid". The
    // empty case has returned already, as substr(1) would throw on it.
    std::string extension = dotted.substr(1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto found = byExtension.find(extension);
    if (found == byExtension.end())
        return std::nullopt;
    return found->second;
}
