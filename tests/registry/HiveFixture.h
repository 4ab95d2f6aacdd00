#pragma once
// A test with its own hive: XDG_CONFIG_HOME points into a fresh temporary folder.

#include "platform/registry/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr const char* SettingsKey = "SOFTWARE\\Olven\\sonvale";
inline constexpr const char* HiveHeader = "Windows Registry Editor Version 5.00\n\n";

class HiveTest : public testing::Test {
protected:
    HiveTest() { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    ~HiveTest() override { unsetenv("XDG_CONFIG_HOME"); }

    std::string hivePath() const { return config / "sonvale/HKEY_LOCAL_MACHINE.reg"; }
    std::string writeHive(const std::string& text) const
    {
        return config.WriteFile("sonvale/HKEY_LOCAL_MACHINE.reg", text);
    }

    TempDir config;
};

// The message of the registry error that the call raises, or "(none)".
inline std::string RegistryErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ERegistryException& error) {
        return error.Message();
    }
    return "(none)";
}

// What an access that could not open its key does.
inline void ExpectClosedAccess(TRegistry& registry)
{
    EXPECT_EQ(registry.ReadString("location"), "");
    EXPECT_EQ(RegistryErrorOf([&] { registry.WriteString("location", "/x/"); }), "Failed to set data for 'location'");
}
