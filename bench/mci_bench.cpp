// Multimedia playback: the time to open a WAVE, a MIDI and an AVI file until the device is
// ready, against a bare playbin prerolling the same file with the same sinks, interleaved in one
// run; and the processor time used while a WAVE file plays, against a bare playbin playing it.

#include "platform/mci/MediaPlayer.h"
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
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rounds = 40;
constexpr int PlaySeconds = 10;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The values come in by copy, so sorting leaves the caller's order alone. For an even count this
// picks the upper of the two middle values, not their mean: with 40 rounds the index is 20, the
// 21st smallest. The vector must not be empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Adds user and system time of the whole process, every thread included, so decoding done on
// GStreamer's streaming threads counts too. The total runs from process start; only the difference
// of two readings means anything.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// playbin raises element-setup for the elements it creates inside itself, so this is the way to
// reach a synthesizer the caller never sees. Elements other than fluiddec pass through untouched,
// and so does one that has no factory.
void SetUpElement(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && g_str_equal(gst_plugin_feature_get_name(factory), "fluiddec"))
        g_object_set(element, "soundfont", "/usr/share/sounds/sf2/TimGM6mb.sf2", nullptr);
}

// The floor: a playbin with the same sinks, brought to the given state and waited for.
GstElement* BarePlaybin(const std::string& path, GstState state)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    // TRUE gives each parsed bin ghost pads for its unlinked pads, without which playbin could not
    // link to it. Both variables must be set by now; main gives them defaults.
    g_object_set(playbin, "uri", uri, "audio-sink",
                 gst_parse_bin_from_description(getenv("SONVALE_AUDIO_SINK"), TRUE, nullptr), "video-sink",
                 gst_parse_bin_from_description(getenv("SONVALE_VIDEO_SINK"), TRUE, nullptr), nullptr);
    g_free(uri);
    // Connected before the state change, since playbin builds its inner elements on the way up and
    // would otherwise raise the signal unheard.
    g_signal_connect(playbin, "element-setup", G_CALLBACK(SetUpElement), nullptr);
    gst_element_set_state(playbin, state);
    GstBus* bus = gst_element_get_bus(playbin);
    // Setting the state returns before preroll is done, so the wait is what makes the timing
    // meaningful. It ends at ASYNC_DONE or after ten seconds, and the playbin is returned in both
    // cases.
    GstMessage* done = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND, GST_MESSAGE_ASYNC_DONE);
    if (done)
        gst_message_unref(done);
    gst_object_unref(bus);
    return playbin;
}

void Release(GstElement* playbin)
{
    // GStreamer wants an element in the NULL state before its last reference goes; this also stops
    // the streaming threads.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
}

// Times Open alone: naming the file and closing the device stay outside the clock, and Close
// leaves the player ready for the next round.
double OpenTime(TMediaPlayer& player, const std::string& path)
{
    player.setFileName(path);
    const auto started = Clock::now();
    player.Open();
    const double time = Milliseconds(Clock::now() - started);
    player.Close();
    return time;
}

// The clock covers making the playbin as well as its preroll, but not its release.
double PrerollTime(const std::string& path)
{
    const auto started = Clock::now();
    GstElement* playbin = BarePlaybin(path, GST_STATE_PAUSED);
    const double time = Milliseconds(Clock::now() - started);
    Release(playbin);
    return time;
}

// The share of one core used while the loop runs for the play's length.
double CoreShareWhile(const std::function<void()>& start)
{
    // Divides processor time by the time that really passed, not by PlaySeconds, because start
    // itself may block: 0.5 s of processor time over 10 s gives 0.05.
    const double before = ProcessorSeconds();
    const auto started = Clock::now();
    start();
    // A running event loop, rather than a sleep, lets the player's Qt timers and events be served
    // while it plays.
    QEventLoop loop;
    QTimer::singleShot(PlaySeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (ProcessorSeconds() - before) / std::chrono::duration<double>(Clock::now() - started).count();
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a value already in the environment, so another sink can be chosen
    // from outside. The platform must be set before QApplication is made. With sync=true, fakesink
    // keeps to the clock and playback takes its real time.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 0);
    setenv("SONVALE_VIDEO_SINK", "fakesink sync=true", 0);
    QApplication qt(argc, argv);
    gst_init(nullptr, nullptr);
    TestApplication application;
    auto* player = new TMediaPlayer(Application);
    TempDir folder;
    const std::string files[] = {folder.WriteFile("a.wav", WaveBytes(3000)), folder.WriteFile("a.mid", MidiBytes(3000)),
                                 folder / "a.avi"};
    if (!WriteAvi(files[2], 3000))
        return 1;

    std::printf("open until ready, median of %d interleaved rounds\n", Rounds);
    for (const std::string& path : files) {
        std::vector<double> opens, prerolls;
        // One unrecorded run of each kind first, so that loading plugins and caching the file do
        // not fall into the first measured round.
        OpenTime(*player, path);
        PrerollTime(path);
        for (int round = 0; round < Rounds; ++round) {
            opens.push_back(OpenTime(*player, path));
            prerolls.push_back(PrerollTime(path));
        }
        std::printf("  %s: %.1f ms, bare playbin preroll %.1f ms, %.2f x\n", path.substr(path.rfind('.')).c_str(),
                    Median(opens), Median(prerolls), Median(opens) / Median(prerolls));
    }

    // Two seconds longer than the measurement, 12000 ms against 10000 ms, so the end of the file
    // is not reached while measuring.
    const std::string wave = folder.WriteFile("long.wav", WaveBytes(PlaySeconds * 1000 + 2000));
    player->setFileName(wave);
    player->Open();
    const double playing = CoreShareWhile([&] { player->Play(); });
    player->Close();
    GstElement* playbin = nullptr;
    // The playbin is made inside the measured span and handed out through the captured pointer, so
    // it plays on until Release ends it after the reading.
    const double bare = CoreShareWhile([&] { playbin = BarePlaybin(wave, GST_STATE_PLAYING); });
    Release(playbin);
    std::printf("processor while a WAVE file plays for %d s: %.2f %% of a core, bare playbin %.2f %%, %.2f x\n",
                PlaySeconds, 100 * playing, 100 * bare, playing / bare);
    return 0;
}
