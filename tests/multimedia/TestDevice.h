#pragma once
// Media devices that a test controls: each command is logged, a file whose name holds "bad"
// fails to open, and the test says when a play reaches its end.

#include "platform/mci/MediaDevice.h"

#include <algorithm>
#include <string>
#include <vector>

class TTestDevice;

struct TestDevices {
    std::vector<std::string> log;
    std::vector<TTestDevice*> open;
    bool refusePlay = false;
};

inline TestDevices& Devices()
{
    static TestDevices devices;
    return devices;
}

class TTestDevice final : public TMediaDevice {
public:
    explicit TTestDevice(std::string name) : name_(std::move(name))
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
        return Devices().refusePlay ? TMciError::CannotPlay : TMciError::None;
    }
    void Stop() override { Devices().log.push_back("stop " + name_); }
    void End() { OnEnd(false); }

private:
    std::string name_;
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
