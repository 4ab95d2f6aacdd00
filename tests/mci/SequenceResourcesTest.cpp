// What a sequence of MIDI and WAVE files takes from the process it gives back when it stops:
// its pipelines go with their streaming threads, and the MIDI decoder leaves no threads behind.

#include "tests/mci/MediaFiles.h"
#include "tests/mci/PlaybackFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace std::chrono_literals;

// A thread that ends while they are listed is left out.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name))
            names.push_back(name);
    }
    return names;
}

int Descriptors() { return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {})); }

std::string Counted(const std::vector<std::string>& names)
{
    std::map<std::string, int> counts;
    for (const std::string& name : names)
        ++counts[name];
    std::string text;
    for (const auto& [name, count] : counts)
        text += std::to_string(count) + " " + name + "; ";
    return text;
}

// The timer fires as soon as the loop has handled what waits.
testing::AssertionResult PlaysToTheEnd()
{
    return Eventually(
        [] {
            Form1->Timer1->Tick();
            return Form1->playmid->caption() == "PLAY";
        },
        20s, "the sequence to play to its end");
}

TEST_F(PlaybackTest, AStoppedSequenceLeavesNoThreadsOrDescriptorsBehind)
{
    // GStreamer's own threads and descriptors, which it keeps for good, are there from the first
    // file on.
    StartWith({start.WriteFile("first.wav", WaveBytes(100))});
    Form1->playmid->Click();
    ASSERT_TRUE(PlaysToTheEnd());
    const size_t threads = ThreadNames().size();
    const int descriptors = Descriptors();

    for (int i = 0; i < 3; ++i) {
        Form1->ListBox1->items().Add(start.WriteFile("tune" + std::to_string(i) + ".mid", MidiBytes(300)));
        Form1->ListBox1->items().Add(start.WriteFile("tone" + std::to_string(i) + ".wav", WaveBytes(300)));
    }
    Form1->playmid->setEnabled(true);
    Form1->playmid->Click();
    Form1->Timer1->Tick();
    Form1->playmid->Click();
    ASSERT_TRUE(PlaysToTheEnd());

    // A pooled streaming thread or two may wait for work; the pipelines' own are gone.
    EXPECT_TRUE(Eventually([&] { return ThreadNames().size() <= threads + 2 && Descriptors() <= descriptors; }, 10s,
                           "the threads and descriptors to come back"))
        << "threads before " << threads << ", now: " << Counted(ThreadNames()) << "descriptors before " << descriptors
        << ", now " << Descriptors();
}

} // namespace
