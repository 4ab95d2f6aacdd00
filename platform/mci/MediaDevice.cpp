/*
 * Opens media devices through one replaceable factory and turns to the GStreamer module when that
 * factory is empty. The module's opener is looked up once and then kept, and each device opened
 * through it is handed the program's message loop.
 */
#include "platform/mci/MediaDevice.h"

#include "platform/mci/GstDevice.h"

#include "platform/rtl/MessageLoop.h"
#include "platform/rtl/ProgramModule.h"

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
    // A throw leaves the static uninitialised, so a failed load is tried again at the next device
    // opened.
    static TOpenGstDevice* const open = [] {
        std::string failure;
        const void* entry =
            LoadProgramModule({SONVALE_GST_MODULE_INSTALLED, SONVALE_GST_MODULE_BUILT}, OpenGstDeviceSymbol, failure);
        if (!entry)
            throw EMciOpenError(TMciError::DecoderMissing, failure);
        // The entry is the address of a variable that holds the opener, hence the dereference.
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
