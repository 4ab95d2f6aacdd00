// Playback through the real GStreamer devices with silent sinks, on files the tests make: the
// sequence plays files to their ends, NEXT cuts a play short, and bad inputs fail their open
// with their own texts while the sequence goes on.

#include "tests/mci/MediaFiles.h"
#include "tests/mci/PlaybackFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/SpecialFiles.h"

#include <gst/gst.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Opening a file takes it off the list and sets the caption within the click; the tick then starts
// it, and its end opens the next one. The loop follows that cycle once for each file.
TEST_F(PlaybackTest, WaveMidiAndAviPlayOneAfterTheOtherToTheirEnds)
{
    const std::string wave = start.WriteFile("a.wav", WaveBytes(300));
    const std::string midi = start.WriteFile("b.mid", MidiBytes(300));
    const std::string avi = start / "c.avi";
    ASSERT_TRUE(WriteAvi(avi, 300));
    StartWith({wave, midi, avi});

    Form1->playmid->Click();
    EXPECT_TRUE(Playing("a.wav"));
    EXPECT_EQ(List(), (std::vector<std::string>{midi, avi}));
    for (const char* name : {"a.wav", "b.mid", "c.avi"}) {
        ASSERT_TRUE(Playing(name));
        Form1->Timer1->Tick();
        EXPECT_EQ(Form1->LastStarted, "Playing: " + std::string(name));
        // The caption changes when the file's end has opened the next one, or is cleared after the
        // last.
        ASSERT_TRUE(Eventually([&] { return !Playing(name); }, 10s, std::string(name) + " to end"));
        EXPECT_EQ(Form1->Player->notifyValue(), TMPNotifyValues::nvSuccessful);
    }
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(Form1->playmid->enabled());
    EXPECT_EQ(Form1->playing->caption(), "");
    EXPECT_EQ(List(), std::vector<std::string>{});
    EXPECT_EQ(MessageBoxes().size(), 0u);
}

TEST_F(PlaybackTest, AnRmiFilePlaysToItsEnd)
{
    StartWith({start.WriteFile("a.rmi", RmiBytes(300))});
    Form1->playmid->Click();
    Form1->Timer1->Tick();
    EXPECT_TRUE(Eventually(Idle, 10s, "the sequence to become idle"));
    EXPECT_EQ(Form1->Player->notifyValue(), TMPNotifyValues::nvSuccessful);
    EXPECT_EQ(MessageBoxes().size(), 0u);
}

TEST_F(PlaybackTest, NextCutsAPlayShortAndTheNextTickStartsTheNextFile)
{
    const std::string a = start.WriteFile("a.wav", WaveBytes(5000));
    const std::string b = start.WriteFile("b.wav", WaveBytes(300));
    const std::string c = start.WriteFile("c.wav", WaveBytes(300));
    StartWith({a, b, c});
    Form1->playmid->Click();
    Form1->Timer1->Tick();

    // While a file plays the same button acts as NEXT, so this click cuts a.wav short and opens
    // b.wav.
    Form1->playmid->Click();
    Form1->Timer1->Tick();

    // Read before b.wav ends, since its own end would set nvSuccessful.
    EXPECT_EQ(Form1->Player->notifyValue(), TMPNotifyValues::nvAborted);
    EXPECT_TRUE(Playing("b.wav"));
    EXPECT_EQ(List(), std::vector<std::string>{c});
    EXPECT_EQ(Form1->LastStarted, "Playing: b.wav");
    EXPECT_TRUE(Eventually([] { return Playing("c.wav"); }, 10s, "b.wav to play to its end"));
}

TEST_F(PlaybackTest, NextOnTheLastFileStopsItAtOnce)
{
    StartWith({start.WriteFile("a.wav", WaveBytes(5000))});
    Form1->playmid->Click();
    Form1->Timer1->Tick();
    Form1->playmid->Click();
    // Checked before the messages run: the click itself has to stop the play, without waiting for
    // the notification.
    EXPECT_TRUE(Idle());
    Application->ProcessMessages();
    EXPECT_EQ(Form1->Player->notifyValue(), TMPNotifyValues::nvAborted);
    EXPECT_EQ(Form1->playing->caption(), "");
}

// Hides elements from autoplugging for one test, as if they were not installed.
class HiddenElements {
public:
    // Autoplugging passes over elements of rank NONE, while a pipeline that names them can still
    // make them. Ranks belong to the registry of the whole process, so the program's own pipelines
    // are affected; build this before the file is opened.
    explicit HiddenElements(const std::function<bool(GstElementFactory*)>& hide)
    {
        gst_init(nullptr, nullptr);
        GList* factories = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_ANY, GST_RANK_NONE);
        for (GList* item = factories; item; item = item->next) {
            auto* factory = GST_ELEMENT_FACTORY(item->data);
            if (!hide(factory))
                continue;
            // Takes its own reference, as freeing the list below drops the list's, and reads the
            // old rank before it is overwritten.
            hidden_.emplace_back(GST_PLUGIN_FEATURE(gst_object_ref(factory)),
                                 gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(factory)));
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
        }
        gst_plugin_feature_list_free(factories);
    }
    ~HiddenElements()
    {
        // Gives the old ranks back, or tests that run later in this process would miss these
        // elements too.
        for (auto [feature, rank] : hidden_) {
            gst_plugin_feature_set_rank(feature, rank);
            gst_object_unref(feature);
        }
    }
    // A copy would restore the ranks and release the references a second time.
    HiddenElements(const HiddenElements&) = delete;
    HiddenElements& operator=(const HiddenElements&) = delete;

private:
    std::vector<std::pair<GstPluginFeature*, guint>> hidden_;
};

bool IsAudioOutput(GstElementFactory* factory)
{
    // The class is a path such as Sink/Audio, so both words are looked for wherever they stand; a
    // factory without a class does not match.
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    return klass && strstr(klass, "Sink") && strstr(klass, "Audio");
}

bool IsMidiDecoder(GstElementFactory* factory)
{
    return g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec");
}

// One way for an open to fail: how to make the file, the text expected under its path, and the
// conditions it needs. The name becomes part of the test's name, so it may hold just letters,
// digits and underscores.
struct BadInput {
    const char* name;
    // Makes the file in the folder and gives its path.
    std::function<std::string(const TempDir&)> make;
    std::string text;
    std::function<bool(GstElementFactory*)> hide = {};
    // Takes the silent sink away, so that the program has to find an audio output by itself.
    bool defaultAudioOutput = false;
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

std::string Unreadable(const TempDir& folder)
{
    const std::string path = folder / "noread.wav";
    if (geteuid() == 0) // root reads every ordinary file; it cannot read a write-only setting
        std::filesystem::create_symlink("/proc/sys/vm/drop_caches", path);
    else
        std::filesystem::permissions(folder.WriteFile("noread.wav", WaveBytes(100)), std::filesystem::perms::none);
    return path;
}

std::string TruncatedAvi(const TempDir& folder)
{
    const std::string whole = folder / "whole.avi";
    WriteAvi(whole, 300);
    // Keeps the start of the file, whose RIFF size still promises the whole, and loses the index
    // that avimux writes at the end.
    return folder.WriteFile("cut.avi", ReadFile(whole).substr(0, 3000));
}

std::string BadTrackLength(const TempDir& folder)
{
    std::string bytes = MidiBytes(300);
    // Bytes 18 to 21 are the track length, after the 14-byte header chunk and the four letters of
    // MTrk. The new value is 100000, while the track has 48 bytes.
    bytes.replace(18, 4, "\x00\x01\x86\xa0", 4);
    return folder.WriteFile("badtrack.mid", bytes);
}

const char* const Damaged = "The file is damaged or its format is not understood.";

// GoogleTest calls this while it registers the tests, before a fixture exists. So the entries hold
// functions that make their file later, in the folder of the running test.
std::vector<BadInput> BadInputs()
{
    // Where the extension, the decoder or the output is at fault, the content itself is good, so
    // that it cannot be what causes the error.
    std::vector<BadInput> inputs = {
        {"MissingFile", [](const TempDir& folder) { return folder / "missing.wav"; }, "The file was not found."},
        {"NoReadPermission", Unreadable, "The file cannot be read: access is denied."},
        {"RandomBytesNamedWave",
         [](const TempDir& folder) {
             // The same bytes on each run: 0, 138, 25 and so on, with no RIFF signature at the
             // start. The product stays under 40 million, within an int.
             std::string bytes;
             for (int i = 0; i < 5000; ++i)
                 bytes += char(i * 7919 % 251);
             return folder.WriteFile("random.wav", bytes);
         },
         Damaged},
        {"HeaderOnlyWave", [](const TempDir& folder) { return folder.WriteFile("header.wav", WaveBytes(0)); }, Damaged},
        {"TruncatedAvi", TruncatedAvi, Damaged},
        {"MidiWithABadTrackLength", BadTrackLength, Damaged},
        {"ExtensionNoDeviceServes", [](const TempDir& folder) { return folder.WriteFile("a.ogg", WaveBytes(100)); },
         "No device plays this kind of file."},
        {"MissingDecoder", [](const TempDir& folder) { return folder.WriteFile("a.mid", MidiBytes(100)); },
         "A decoder is missing: audio/x-midi-event decoder.", IsMidiDecoder},
        {"NoAudioOutput", [](const TempDir& folder) { return folder.WriteFile("a.wav", WaveBytes(100)); },
         "No audio output can be opened.", IsAudioOutput, true},
        {"Fifo", [](const TempDir& folder) { return MakeFifo(folder / "fifo.wav"); }, "This is a FIFO, not a file."},
        {"Socket", [](const TempDir& folder) { return MakeSocket(folder / "socket.mid"); },
         "This is a socket, not a file."},
        {"Device", [](const TempDir& folder) { return MakeDevice(folder / "device.avi"); },
         "This is a device, not a file."},
        {"Folder", [](const TempDir& folder) { return folder.MakeDir("folder.mp3"); }, "This is a folder, not a file."},
    };
    // The lambda captures midi by value because the vector it refers to is gone when the function
    // is called.
    for (const DamagedMidi& midi : DamagedMidiFiles())
        inputs.push_back(
            {midi.name,
             [midi](const TempDir& folder) { return folder.WriteFile(std::string(midi.name) + ".mid", midi.bytes); },
             Damaged});
    return inputs;
}

// PlaybackTest already brings testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second copy of that base.
class BadInputTest : public PlaybackTest, public testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, FailsTheOpenWithItsTextAndTheSequenceGoesOn)
{
    const BadInput& input = GetParam();
    TempDir media;
    const std::string bad = input.make(media);
    const std::string good = start.WriteFile("good.wav", WaveBytes(200));
    // Stays to the end of the test, so good.wav is opened under the same conditions. The stand-by
    // lambda is there because calling an empty std::function throws.
    const HiddenElements hidden(input.hide ? input.hide : [](GstElementFactory*) { return false; });
    // SetUp put the silent sink there; it has to go before the program starts.
    if (input.defaultAudioOutput)
        unsetenv("SONVALE_AUDIO_SINK");
    StartWith({bad, good});

    // The open runs inside the click, so a click shorter than the bound shows that the error was
    // found and the time did not just run out.
    const auto started = std::chrono::steady_clock::now();
    Form1->playmid->Click();
    EXPECT_LT(std::chrono::steady_clock::now() - started, OpenBound);

    ASSERT_GE(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::Error);
    EXPECT_EQ(MessageBoxes()[0].text, bad + "\n" + input.text);
    // Without an output good.wav fails in the same click, so nothing is left to play and the
    // checks below do not apply.
    if (input.defaultAudioOutput) {
        EXPECT_EQ(MessageBoxes().size(), 2u) << "the good file has no audio output either";
        EXPECT_TRUE(Idle());
        return;
    }
    EXPECT_TRUE(Playing("good.wav"));
    Form1->Timer1->Tick();
    EXPECT_TRUE(Eventually(Idle, 10s, "the sequence to become idle"));
    EXPECT_EQ(MessageBoxes().size(), 1u) << MessageBoxes().back().text;
}

INSTANTIATE_TEST_SUITE_P(BadInputs, BadInputTest, testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

// A video sink that never gets a frame holds the file's pipeline short of ready for good.
TEST_F(PlaybackTest, AFileThatDoesNotGetReadyInTimeFailsItsOpenAndTheSequenceGoesOn)
{
    const std::string avi = start / "stuck.avi";
    ASSERT_TRUE(WriteAvi(avi, 300));
    const std::string good = start.WriteFile("good.wav", WaveBytes(200));
    // Replaces the sink from SetUp before the program starts. good.wav has no picture, so the
    // valve does not hold it.
    setenv("SONVALE_VIDEO_SINK", "valve drop=true ! fakesink", 1);
    StartWith({avi, good});

    const auto started = std::chrono::steady_clock::now();
    Form1->playmid->Click();
    // This open uses up the whole 8 seconds, so the limit adds 2 for the rest of the click.
    EXPECT_LT(std::chrono::steady_clock::now() - started, OpenBound + 2s);

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, avi + "\nThe device did not get ready in time.");
    EXPECT_TRUE(Playing("good.wav"));
    Form1->Timer1->Tick();
    EXPECT_TRUE(Eventually(Idle, 10s, "the sequence to become idle"));
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

// The first buffer through an identity element stalls its streaming thread until Release, as a
// decoder spinning on a damaged file does: that pipeline then cannot be torn down either. The
// stalled thread holds the state, as it may wake after the test.
class StallFirstBuffer {
public:
    StallFirstBuffer()
    {
        gst_init(nullptr, nullptr);
        // The signal can be looked up once its class is loaded, which making one identity does;
        // the element itself is not needed after that.
        GstElement* identity = gst_element_factory_make("identity", nullptr);
        signal_ = g_signal_lookup("handoff", G_OBJECT_TYPE(identity));
        gst_object_unref(gst_object_ref_sink(identity));
        // The hook sees the handoffs of identity elements anywhere in the process, so it reaches
        // the one inside the program's pipeline. It owns a heap copy of the shared pointer,
        // deleted when the hook is destroyed.
        hook_ = g_signal_add_emission_hook(signal_, 0, &StallFirstBuffer::OnHandoff, new std::shared_ptr<State>(state_),
                                           [](gpointer held) { delete static_cast<std::shared_ptr<State>*>(held); });
    }
    ~StallFirstBuffer()
    {
        // Wakes the stalled thread first, so that it does not sit out the 60 seconds.
        Release();
        g_signal_remove_emission_hook(signal_, hook_);
    }
    StallFirstBuffer(const StallFirstBuffer&) = delete;
    StallFirstBuffer& operator=(const StallFirstBuffer&) = delete;

    void Release()
    {
        // Set under the lock, so the flag cannot change between the waiter's check and its sleep,
        // which would lose the wake-up.
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stalled = false;
        bool released = false;
    };

    static gboolean OnHandoff(GSignalInvocationHint*, guint, const GValue*, gpointer held)
    {
        // A share of its own keeps the mutex alive while this thread waits, even if the object and
        // the hook go. It is declared before the lock and so outlives it.
        const std::shared_ptr<State> state = *static_cast<std::shared_ptr<State>*>(held);
        std::unique_lock lock(state->mutex);
        // The exchange gives false to the first buffer alone. Later ones, those of the next file
        // included, pass while it still waits, as waiting lets go of the mutex. Without Release
        // the wait ends after 60 seconds.
        if (!std::exchange(state->stalled, true))
            state->changed.wait_for(lock, 60s, [&state] { return state->released; });
        // TRUE keeps the hook installed; FALSE would remove it after the first call.
        return TRUE;
    }

    const std::shared_ptr<State> state_ = std::make_shared<State>();
    guint signal_;
    gulong hook_;
};

TEST_F(PlaybackTest, AStalledFileFailsInTimeAndItsTeardownDoesNotHoldUpTheProgram)
{
    const std::string stalled = start.WriteFile("stalled.wav", WaveBytes(200));
    const std::string good = start.WriteFile("good.wav", WaveBytes(200));
    setenv("SONVALE_AUDIO_SINK", "identity signal-handoffs=true ! fakesink sync=true", 1);
    // Leaves scope at the end of the test body, so the thread is released before TearDown.
    StallFirstBuffer stall;
    StartWith({stalled, good});

    const auto started = std::chrono::steady_clock::now();
    Form1->playmid->Click();
    // The stall outlasts this limit by far, so a click that waited for the teardown would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, OpenBound + 2s);

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, stalled + "\nThe device did not get ready in time.");
    EXPECT_TRUE(Playing("good.wav"));
    Form1->Timer1->Tick();
    EXPECT_TRUE(Eventually(Idle, 10s, "the sequence to become idle"));
}

} // namespace
