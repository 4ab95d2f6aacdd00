#pragma once
// The program in multimedia play mode over the real GStreamer devices with silent sinks; the test
// fires the ticks.

#include "tests/support/Eventually.h"
#include "tests/support/SonvaleFixture.h"

#include <chrono>

// The time the media device waits for a file to get ready.
inline constexpr std::chrono::seconds OpenBound(8);

class PlaybackTest : public SonvaleTest {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 1);
        setenv("SONVALE_VIDEO_SINK", "fakesink sync=true", 1);
    }

    void TearDown() override
    {
        SonvaleTest::TearDown();
        unsetenv("SONVALE_AUDIO_SINK");
        unsetenv("SONVALE_VIDEO_SINK");
    }

    // Starts in multimedia play mode with the list holding the paths; the test fires the ticks.
    void StartWith(const std::vector<std::string>& paths)
    {
        Start();
        Form1->TabSet1->ClickTab(1);
        Form1->Timer1->setEnabled(false);
        for (const auto& path : paths)
            Form1->ListBox1->items().Add(path);
        Form1->playmid->setEnabled(true);
    }

    static bool Idle() { return Form1->playmid->caption() == "PLAY"; }
    static bool Playing(const std::string& name) { return Form1->playing->caption() == "Playing: " + name; }

    static std::vector<std::string> List()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }
};
