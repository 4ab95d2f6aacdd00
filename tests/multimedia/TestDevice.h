#pragma once
// Media devices that a test controls: each command is logged, the test says when a play reaches
// its end, and a word in a file's name asks for a fault: "bad" fails the open, "broken" has each
// play break down as soon as it has started, as a device posts it.

#include "platform/mci/MediaDevice.h"
#include "platform/vcl/Application.h"

#include <algorithm>
#include <string>
#include <vector>

class TTestDevice;

struct TestDevices {
    std::vector<std::string> log;
    std::vector<TTestDevice*> open;
    bool refusePlay = false;
    int opened = 0;
};

inline TestDevices& Devices()
{
    static TestDevices devices;
    return devices;
}

class TTestDevice final : public TMediaDevice {
public:
    explicit TTestDevice(std::string name) : name_(std::move(name)), serial_(++Devices().opened)
    {
        Devices().log.push_back("open " + name_);
        Devices().open.push_back(this);
    }
    ~TTestDevice() override
    {
        Devices().log.push_back("close " + name_);
        std::erase(Devices().open, this);
    }
    TMciError Play() override
    {
        Devices().log.push_back("play " + name_);
        if (Devices().refusePlay)
            return TMciError::CannotPlay;
        if (name_.find("broken") != std::string::npos)
            Application->PostMessage([serial = serial_] {
                for (TTestDevice* device : Devices().open)
                    if (device->serial_ == serial)
                        device->OnEnd(true);
            });
        return TMciError::None;
    }
    void Stop() override { Devices().log.push_back("stop " + name_); }
    void End() { OnEnd(false); }

private:
    std::string name_;
    int serial_;
};

inline std::unique_ptr<TMediaDevice> OpenTestDevice(const std::string& fileName, TMciDeviceType)
{
    const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    if (name.find("bad") != std::string::npos) {
        Devices().log.push_back("fail " + name);
        throw EMciOpenError(TMciError::FileNotUnderstood);
    }
    return std::make_unique<TTestDevice>(name);
}

// Puts the test devices in place for one test and clears their log.
class UseTestDevices {
public:
    UseTestDevices()
    {
        Devices() = {};
        SetMediaDeviceFactory(OpenTestDevice);
    }
    ~UseTestDevices() { SetMediaDeviceFactory({}); }
    UseTestDevices(const UseTestDevices&) = delete;
    UseTestDevices& operator=(const UseTestDevices&) = delete;
};
