// Rapid NEXT in multimedia play mode: 200 presses of NEXT, one every few milliseconds, over a list
// of MIDI and WAVE files, in the real window with the real devices and silent sinks, the timer
// running. The figure is the longest time the window's event loop was held up, watched by a
// zero-interval timer; the floor does the same visible work in the same loop: at each press a
// bare playbin with the same sinks is released and the next file's one prerolled. The two run
// interleaved, round after round; beside the medians, the resident memory a round gains, and the
// threads, descriptors and resident memory of the process before the first sequence, after it
// and after all rounds, each time once the sequence has stopped.

#include "app/StartUp.h"
#include "app/Unit1.h"
#include "tests/mci/MediaFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Presses = 200;
constexpr int PressInterval = 5; // milliseconds
constexpr int Rounds = 7;
constexpr int FileMilliseconds = 3000;
constexpr auto StopWait = std::chrono::seconds(30);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Entries(const char* folder)
{
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

struct Resources {
    int threads = Entries("/proc/self/task");
    int descriptors = Entries("/proc/self/fd");
    double megabytes = ResidentMegabytes();
};

// Runs the loop while press() is called every PressInterval ms, Presses times, and until done()
// holds, at most StopWait longer; gives the longest gap between two turns of the loop.
double LongestBlock(const std::function<void()>& press, const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer watch, presser;
    auto last = Clock::now();
    double longest = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    int pressed = 0;
    Clock::time_point lastPress;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (pressed++ < Presses) {
            press();
            lastPress = Clock::now();
        } else if (done() || Clock::now() - lastPress > StopWait) {
            loop.quit();
        }
    });
    watch.start(0);
    presser.start(PressInterval);
    loop.exec();
    return longest;
}

// Waits while the loop runs, so what was released in the background is gone.
void Settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

std::vector<std::string> MakeFiles(const TempDir& folder)
{
    std::vector<std::string> files;
    for (int i = 0; i <= Presses; ++i)
        files.push_back(i % 2 ? folder.WriteFile("tone " + std::to_string(i) + ".wav", WaveBytes(FileMilliseconds))
                              : folder.WriteFile("tune " + std::to_string(i) + ".mid", MidiBytes(FileMilliseconds)));
    return files;
}

double Sequencer(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        Form1->ListBox1->items().Add(file);
    Form1->playmid->setEnabled(true);
    Form1->playmid->Click();
    // The last press meets the last file: the sequence stops.
    const auto idle = [] { return Form1->playmid->caption() == "PLAY"; };
    const double longest = LongestBlock([] { Form1->playmid->Click(); }, idle);
    if (!idle()) {
        std::fprintf(stderr, "the sequence did not stop: %d items left, %s\n", Form1->ListBox1->items().count(),
                     Form1->playing->caption().c_str());
        std::exit(1);
    }
    return longest;
}

void SetUpElement(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && g_str_equal(gst_plugin_feature_get_name(factory), "fluiddec"))
        g_object_set(element, "soundfont", "/usr/share/sounds/sf2/TimGM6mb.sf2", nullptr);
}

GstElement* Prerolled(const std::string& path)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    g_object_set(playbin, "uri", uri, "audio-sink",
                 gst_parse_bin_from_description(getenv("SONVALE_AUDIO_SINK"), TRUE, nullptr), nullptr);
    g_free(uri);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(SetUpElement), nullptr);
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    gst_element_get_state(playbin, nullptr, nullptr, 8 * GST_SECOND);
    return playbin;
}

void Release(GstElement* playbin)
{
    if (!playbin)
        return;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
}

double Floor(const std::vector<std::string>& files)
{
    GstElement* playbin = Prerolled(files[0]);
    size_t next = 1;
    const double longest = LongestBlock(
        [&] {
            Release(playbin);
            playbin = next < files.size() ? Prerolled(files[next++]) : nullptr;
        },
        [] { return true; });
    Release(playbin);
    return longest;
}

void Print(const char* what, const Resources& resources)
{
    std::printf("  %-28s threads %3d, descriptors %3d, resident %6.1f MB\n", what, resources.threads,
                resources.descriptors, resources.megabytes);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 0);
    QApplication qtApplication(argc, argv);
    TempDir work;
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    const std::vector<std::string> files = MakeFiles(work);
    gst_init(nullptr, nullptr);
    TestApplication application;
    StartUp();
    Form1->TabSet1->ClickTab(1);

    const Resources fresh;
    // A first round of each loads what GStreamer loads once.
    Sequencer(files);
    Settle(1500);
    const Resources loaded;
    Floor(files);
    Settle(1500);
    std::vector<double> ours, floors, ratios, oursGained, floorGained;
    for (int round = 0; round < Rounds; ++round) {
        const Resources before;
        ours.push_back(Sequencer(files));
        Settle(1500);
        const Resources between;
        floors.push_back(Floor(files));
        Settle(1500);
        ratios.push_back(ours.back() / floors.back());
        oursGained.push_back(between.megabytes - before.megabytes);
        floorGained.push_back(Resources().megabytes - between.megabytes);
    }
    if (!Application->messageBoxes().empty()) {
        std::fprintf(stderr, "error box: %s\n", Application->messageBoxes()[0].text.c_str());
        return 1;
    }
    std::printf("%d NEXT presses, one every %d ms, MIDI and WAVE files; median of %d interleaved rounds\n", Presses,
                PressInterval, Rounds);
    std::printf(
        "  longest block of the loop: %.1f ms, floor (a bare playbin released and the next file's prerolled "
        "at each press) %.1f ms, ratio %.2f\n",
        Median(ours), Median(floors), Median(ratios));
    std::printf("  resident memory gained in a round: %.2f MB, floor %.2f MB\n", Median(oursGained),
                Median(floorGained));
    Print("before the first sequence", fresh);
    Print("after it", loaded);
    Print("after all rounds", Resources());
    return 0;
}
