// winplay3.exe on what a user may hand it, as its own process: entries that cannot be played
// (missing, not audio, relative, special files, damaged MIDI) skipped with their reasons as the
// next file plays; and, on a display of its own, lists whose only, first, last or every entry
// cannot be played, files that are not lists and lists it cannot read. It never crashes: it
// ends with status 0 when its window is closed, or says in its window that it cannot read the
// list and ends with status 1.

#include "tests/mci/MediaFiles.h"
#include "tests/support/Eventually.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <functional>
#include <optional>

namespace {

const char* const SilentSink = "SONVALE_AUDIO_SINK=fakesink sync=true";

// An entry of a list, made in the folder; reason is what its skip says, empty for one that plays.
struct Entry {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    std::string reason;
};

void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.name; }

const Entry Good{"Good",
                 [](const TempDir& folder) {
                     WriteTone(folder / "good.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.3});
                     return folder / "good.wav";
                 },
                 ""};
const Entry Missing{"Missing", [](const TempDir& folder) { return folder / "gone.wav"; }, "not found"};
const Entry NotAudio{"NotAudio", [](const TempDir& folder) { return folder.WriteFile("junk.mp3", "not a sound\n"); },
                     "Could not determine type of stream."};
const Entry Relative{"Relative", [](const TempDir&) { return std::string("nowhere.wav"); }, "not found"};
const Entry Folder{"Folder", [](const TempDir& folder) { return folder.MakeDir("folder.wav"); },
                   "a folder, not a file"};
const Entry FifoEntry{"Fifo", [](const TempDir& folder) { return MakeFifo(folder / "fifo.wav"); },
                      "a FIFO, not a file"};
const Entry SocketEntry{"Socket", [](const TempDir& folder) { return MakeSocket(folder / "socket.wav"); },
                        "a socket, not a file"};
const Entry DeviceEntry{"Device", [](const TempDir& folder) { return MakeDevice(folder / "device.wav"); },
                        "a device, not a file"};

std::vector<Entry> BadEntries()
{
    std::vector<Entry> entries{Missing, NotAudio, Relative, Folder, FifoEntry, SocketEntry, DeviceEntry};
    for (const DamagedMidi& midi : DamagedMidiFiles())
        entries.push_back(
            {midi.name,
             [midi](const TempDir& folder) { return folder.WriteFile(std::string(midi.name) + ".mid", midi.bytes); },
             "a damaged MIDI file"});
    return entries;
}

std::string ListOf(const TempDir& folder, const std::vector<Entry>& entries)
{
    std::string list;
    for (const Entry& entry : entries)
        list += entry.make(folder) + "\r\n";
    return folder.WriteFile("list.m3u", list);
}

// What the player says of each entry: "skipped N: PATH: REASON" or "ended N: PATH", in order.
std::vector<std::string> Outcomes(const std::string& output)
{
    std::vector<std::string> outcomes;
    for (const std::string& line : Lines(output))
        if (line.starts_with("skipped ") || line.starts_with("ended "))
            outcomes.push_back(line);
    return outcomes;
}

testing::AssertionResult Says(const std::vector<std::string>& outcomes, const std::vector<Entry>& entries)
{
    if (outcomes.size() != entries.size())
        return testing::AssertionFailure() << outcomes.size() << " outcomes for " << entries.size() << " entries";
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string number = std::to_string(i + 1) + ": ";
        const bool said = entries[i].reason.empty() ? outcomes[i].starts_with("ended " + number)
                                                    : outcomes[i].starts_with("skipped " + number) &&
                                                          outcomes[i].ends_with(": " + entries[i].reason);
        if (!said)
            return testing::AssertionFailure() << "entry " << i + 1 << " (" << entries[i].name << "): " << outcomes[i];
    }
    return testing::AssertionSuccess();
}

class PlayerEntryTest : public testing::TestWithParam<Entry> {
protected:
    TempDir folder;
};

TEST_P(PlayerEntryTest, IsSkippedWithItsReasonAndTheNextFilePlays)
{
    const std::vector<Entry> entries{GetParam(), Good};
    ToolRun run("winplay3.exe", {ListOf(folder, entries)}, {SilentSink, "SONVALE_PLAYER_QUIT_AT_END=1"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_TRUE(Says(Outcomes(run.output()), entries)) << run.output();
    EXPECT_EQ(Lines(run.output()).back(), "end of list");
}

INSTANTIATE_TEST_SUITE_P(Entries, PlayerEntryTest, testing::ValuesIn(BadEntries()),
                         [](const auto& info) { return std::string(info.param.name); });

// A list given to the player on a display of its own; the window is closed once the player has
// said `until`.
struct ListCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    std::string until;
    int status;
    // What the player says of each entry, where the list's entries are known.
    std::optional<std::vector<Entry>> entries = std::nullopt;
};

void PrintTo(const ListCase& list, std::ostream* out) { *out << list.name; }

// A list file of the entries, read to its end.
ListCase Listing(const char* name, const std::vector<Entry>& entries)
{
    return {name, [entries](const TempDir& folder) { return ListOf(folder, entries); }, "end of list\n", 0, entries};
}

std::string AnMp3(const TempDir& folder)
{
    WriteTone(folder / "tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5});
    ToolRun("l3enc.exe", {folder / "tone.wav", folder / "tone.mp3"}).Finish();
    return folder / "tone.mp3";
}

std::string HundredThousandEntries(const TempDir& folder)
{
    const std::string good = Good.make(folder);
    std::string list;
    for (int i = 0; i < 100000; ++i)
        list += good + "\r\n";
    return folder.WriteFile("list.m3u", list);
}

const char* const EndOfList = "end of list\n";
const char* const CannotRead = "cannot play the list ";

const std::vector<Entry> EveryEntry{
    Missing,
    NotAudio,
    Relative,
    Folder,
    FifoEntry,
    {"DamagedMidi", [](const TempDir& folder) { return folder.WriteFile("d.mid", DamagedMidiFiles()[0].bytes); },
     "a damaged MIDI file"}};

const ListCase ListCases[] = {
    Listing("OnlyEntryMissing", {Missing}),
    Listing("OnlyEntryNotAudio", {NotAudio}),
    Listing("FirstEntryNotAudio", {NotAudio, Good}),
    Listing("LastEntryMissing", {Good, Missing}),
    Listing("LastEntryNotAudio", {Good, NotAudio}),
    Listing("LastEntryRelative", {Good, Relative}),
    Listing("EveryEntryUnplayable", EveryEntry),
    {"AnMp3AsTheList", AnMp3, EndOfList, 0}, // its "lines" are entries that cannot be played
    Listing("EmptyList", {}),
    {"HundredThousandEntries", HundredThousandEntries, "playing 1: ", 0},
    {"MissingList", [](const TempDir& folder) { return folder / "none.m3u"; }, CannotRead, 1},
    {"FolderAsTheList", [](const TempDir& folder) { return folder.MakeDir("list.m3u"); }, CannotRead, 1},
    {"FifoAsTheList", [](const TempDir& folder) { return MakeFifo(folder / "list.m3u"); }, CannotRead, 1},
};

class PlayerListTest : public testing::TestWithParam<ListCase> {
protected:
    // Closes the player's windows as a person would, again while it has not ended: a close that
    // comes before the window is ready is not seen. Whether any window was shown, in 15 s.
    bool CloseWindows(ToolRun& run)
    {
        bool shown = false;
        EXPECT_TRUE(Eventually(
            [&] {
                for (uint32_t window : x.ShownWindows()) {
                    x.Close(window);
                    shown = true;
                }
                return run.Ended(200);
            },
            std::chrono::seconds(15), "the player's end once its windows are closed"));
        return shown;
    }

    XServer x;
    TempDir folder;
};

TEST_P(PlayerListTest, NeverCrashesAndEndsWithItsStatusWhenItsWindowIsClosed)
{
    const ListCase& list = GetParam();
    ASSERT_FALSE(x.display().empty()) << "no X server";
    const std::string path = list.make(folder);
    ToolRun run("winplay3.exe", {path}, {SilentSink, "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.display()});

    const bool said = list.status == 0 ? run.WaitForOutput(list.until) : run.WaitForError(list.until);
    // Closed when the player has nothing more to do, so whatever GStreamer still posts reaches it.
    ASSERT_TRUE(said) << run.output() << run.error();
    EXPECT_TRUE(CloseWindows(run)) << "no window shown";

    EXPECT_EQ(run.Finish(), list.status) << run.output() << run.error();
    if (list.entries) {
        EXPECT_TRUE(Says(Outcomes(run.output()), *list.entries)) << run.output();
    }
    if (list.status == 1) {
        EXPECT_NE(run.error().find(CannotRead + path + ": "), std::string::npos) << run.error();
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, PlayerListTest, testing::ValuesIn(ListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An audio sink that never gets a buffer holds every file short of ready for good. The test's
// bound of 1 s stands in for the 8 s a user's files get.
TEST(PlayerReadyBoundTest, AFileThatDoesNotGetReadyInTimeIsSkippedWithItsReason)
{
    TempDir folder;
    const Entry stuck{"Stuck", Good.make, "did not get ready in time"};
    const auto start = std::chrono::steady_clock::now();
    ToolRun run("winplay3.exe", {ListOf(folder, {stuck, stuck})},
                {"SONVALE_AUDIO_SINK=valve drop=true ! fakesink", "SONVALE_PLAYER_QUIT_AT_END=1",
                 "SONVALE_READY_BOUND_MS=1000"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_TRUE(Says(Outcomes(run.output()), {stuck, stuck})) << run.output();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << "the bound was not the test's";
}

} // namespace
