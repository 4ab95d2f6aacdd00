#include "platform/mci/MediaDevice.h"

#include "platform/mci/GstDevice.h"

#include "platform/rtl/FolderPath.h"
#include "platform/rtl/MessageLoop.h"

#include <dlfcn.h>

namespace {
TMediaDeviceFactory& Factory()
{
    static TMediaDeviceFactory factory;
    return factory;
}

// GStreamer and the libraries it brings, about 2 MB, are loaded at the first device opened: the
// program starts without them.
TOpenGstDevice* GstDevices()
{
    static TOpenGstDevice* const open = [] {
        void* module = dlopen(JoinFolder(ProgramFolder(), SONVALE_GST_MODULE).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            throw EMciOpenError(TMciError::DecoderMissing, dlerror());
        const void* entry = dlsym(module, OpenGstDeviceSymbol);
        if (!entry)
            throw EMciOpenError(TMciError::DecoderMissing, dlerror());
        return *static_cast<TOpenGstDevice* const*>(entry);
    }();
    return open;
}
} // namespace

std::unique_ptr<TMediaDevice> OpenMediaDevice(const std::string& fileName, TMciDeviceType type)
{
    if (Factory())
        return Factory()(fileName, type);
    return OpenGstMediaDevice(fileName, type);
}

std::unique_ptr<TMediaDevice> OpenGstMediaDevice(const std::string& fileName, TMciDeviceType type)
{
    return GstDevices()(fileName, type, MessageLoop());
}

void SetMediaDeviceFactory(TMediaDeviceFactory factory) { Factory() = std::move(factory); }
