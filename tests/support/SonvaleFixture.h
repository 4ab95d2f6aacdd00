#pragma once
// A started program for one test: a fresh settings hive, a start folder, and the three windows
// created as the program entry creates them. Restart() ends the program and starts it again.

#include "app/StartUp.h"
#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/FolderPath.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

class SonvaleTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = std::filesystem::current_path();
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        // The output folder's default is the music folder: the start folder here, which every
        // test may enter.
        setenv("XDG_MUSIC_DIR", start.path().c_str(), 1);
        std::filesystem::current_path(start.path());
    }

    void TearDown() override
    {
        Stop();
        std::filesystem::current_path(savedFolder_);
        unsetenv("XDG_MUSIC_DIR");
    }

    void Start()
    {
        application_ = std::make_unique<TestApplication>();
        StartUp();
    }

    void Stop()
    {
        application_.reset();
        Form1 = nullptr;
        Form3 = nullptr;
        AboutBox = nullptr;
    }

    void Restart()
    {
        Stop();
        Start();
    }

    static std::string Stored(const std::string& name)
    {
        TRegistry Reg;
        Reg.OpenKey("SOFTWARE\\Olven\\sonvale", false);
        return Reg.ReadString(name);
    }

    static void Store(const std::string& name, const std::string& value)
    {
        TRegistry Reg;
        Reg.OpenKey("SOFTWARE\\Olven\\sonvale", true);
        Reg.WriteString(name, value);
    }

    // The build's tools folder, which a test program finds as its own tools: it sits in the
    // build's tests folder, as the program sits in its app folder.
    static std::string BuiltToolsFolder()
    {
        return WithTrailingSeparator(std::filesystem::canonical(JoinFolder(ProgramFolder(), "../tools")).string());
    }

    // Stored empty, the tool folders are known to be none: the program's own tools are not used.
    static void StoreNoToolFolders()
    {
        Store("location", "");
        Store("locenc", "");
    }

    static std::vector<TMessageBoxRecord> MessageBoxes() { return Application->messageBoxes(); }

    TempDir config;
    TempDir start;

private:
    std::filesystem::path savedFolder_;
    std::unique_ptr<TestApplication> application_;
};
