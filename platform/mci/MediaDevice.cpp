#include "platform/mci/MediaDevice.h"

#include "platform/mci/GstDevice.h"

namespace {
TMediaDeviceFactory& Factory()
{
    static TMediaDeviceFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<TMediaDevice> OpenMediaDevice(const std::string& fileName, TMciDeviceType type)
{
    if (Factory())
        return Factory()(fileName, type);
    return OpenGstDevice(fileName, type);
}

void SetMediaDeviceFactory(TMediaDeviceFactory factory) { Factory() = std::move(factory); }
