// The progress window is a module the encoder loads only where a display is named, a platform
// other than the offscreen one is asked for and the run goes on long enough to need it: a run on a
// terminal, and a quick one on a display, loads no Qt library at all; the window from the module
// is cancelled by a signal as by its close button; and a display named with the module missing,
// broken or without its entry still encodes, with its progress on the terminal and one line
// saying why.

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"
#include "tests/tools/EncoderCopy.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

const std::string ProgressLine = "\rin.wav: 100 %\n";

// A fifth of a second, which encodes before a window is worth opening.
std::string WriteQuickInput(const TempDir& folder)
{
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.2});
    return folder / "in.wav";
}

// Two minutes encoded on one thread at high quality, which takes more than a second: long
// enough for the window.
const std::vector<std::string> LongRun = {"-mt", "1", "-hq"};

std::string WriteLongInput(const TempDir& folder)
{
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 120});
    return folder / "in.wav";
}

struct LibrariesCase {
    std::string name;
    std::vector<std::string> environment;
    bool quick; // an input that encodes before a window is worth opening
    bool qt;    // whether the run loads Qt's libraries
};

void PrintTo(const LibrariesCase& c, std::ostream* out) { *out << c.name; }

class EncoderLibraries : public testing::TestWithParam<LibrariesCase> {};

// The display named cannot be reached: where the offscreen platform is asked for after it, the
// window's module is loaded, opens that one and leaves the progress to the terminal; where the
// offscreen platform alone is asked for, the module is not even loaded.
TEST_P(EncoderLibraries, QtIsLoadedOnlyWhereAWindowMayOpen)
{
    TempDir folder;
    std::vector<std::string> environment = GetParam().environment;
    const std::vector<std::string> listing = ListLoadedLibraries(folder);
    environment.insert(environment.end(), listing.begin(), listing.end());

    std::vector<std::string> arguments = {GetParam().quick ? WriteQuickInput(folder) : WriteLongInput(folder),
                                          folder / "out.mp3"};
    if (!GetParam().quick)
        arguments.insert(arguments.end(), LongRun.begin(), LongRun.end());
    ToolRun run("l3enc.exe", arguments, environment);

    ASSERT_EQ(run.Finish(), 0) << run.error();
    EXPECT_EQ(run.error().find("no progress window"), std::string::npos) << run.error();
    EXPECT_TRUE(run.error().ends_with(ProgressLine)) << run.error();
    EXPECT_TRUE(fs::is_regular_file(folder / "out.mp3"));
    const std::string loaded = LoadedLibraries(folder);
    EXPECT_NE(loaded.find("libsndfile.so"), std::string::npos) << "the loader's list is empty";
    EXPECT_EQ(loaded.find("libQt6Widgets.so") != std::string::npos, GetParam().qt);
    EXPECT_EQ(loaded.find("libQt6Core.so") != std::string::npos, GetParam().qt);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, EncoderLibraries,
    testing::Values(LibrariesCase{"None", {}, false, false},
                    LibrariesCase{"OnlyOffscreen", {"DISPLAY=:65000", "QT_QPA_PLATFORM=offscreen"}, false, false},
                    LibrariesCase{"NamedForAQuickRun", {"DISPLAY=:65000", "QT_QPA_PLATFORM=xcb;offscreen"}, true, false},
                    LibrariesCase{"Named", {"DISPLAY=:65000", "QT_QPA_PLATFORM=xcb;offscreen"}, false, true}),
    [](const auto& info) { return info.param.name; });

struct CancelCase {
    std::string name;
    std::function<void(const XServer& x, uint32_t window, const ToolRun& run)> cancel;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class EncoderWindowCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(EncoderWindowCancel, EndsTheRunWithNoOutput)
{
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "no X server";
    TempDir folder;
    std::vector<std::string> arguments = {WriteLongInput(folder), folder / "out.mp3"};
    arguments.insert(arguments.end(), LongRun.begin(), LongRun.end());
    ToolRun run("l3enc.exe", arguments, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.display()});
    ASSERT_TRUE(Eventually([&] { return !x.ShownWindows().empty(); }, std::chrono::seconds(20), "the progress window"))
        << run.error();

    GetParam().cancel(x, x.ShownWindows().front(), run);

    EXPECT_EQ(run.Finish(), 1) << run.error();
    EXPECT_TRUE(run.error().ends_with("l3enc.exe: cancelled, no output written: " + folder / "out.mp3" + "\n"))
        << run.error();
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EncoderWindowCancel,
    testing::Values(CancelCase{"Signal",
                               [](const XServer&, uint32_t, const ToolRun& run) { ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), SIGTERM), 0);
                               }},
                    CancelCase{"CloseButton",
                               [](const XServer& x, uint32_t window, const ToolRun&) { x.Close(window); }}),
    [](const auto& info) { return info.param.name; });

class EncoderWithoutItsWindow : public testing::TestWithParam<ModuleCase> {};

// The display named cannot be reached: a run that went as far as opening it would end by its
// failure, not encode.
TEST_P(EncoderWithoutItsWindow, EncodesWithItsProgressOnTheTerminalAndSaysWhy)
{
    TempDir folder;
    const std::string encoder = CopyEncoderWithModule(folder, SONVALE_WINDOW_MODULE, GetParam());

    std::vector<std::string> arguments = {WriteLongInput(folder), folder / "out.mp3"};
    arguments.insert(arguments.end(), LongRun.begin(), LongRun.end());
    ToolRun run(encoder, arguments, {"DISPLAY=:65000", "QT_QPA_PLATFORM=xcb"});

    ASSERT_EQ(run.Finish(), 0) << run.error();
    // The progress line of the run's first moments, ended where the window was wanted.
    const std::string said = run.error();
    const size_t first = said.find('\n') + 1;
    EXPECT_TRUE(said.starts_with("\rin.wav: ") && said.substr(0, first).ends_with(" %\n")) << said;
    const std::string warning = "l3enc.exe: warning: no progress window, progress shown here (";
    ASSERT_EQ(said.substr(first, warning.size()), warning) << said;
    const std::string line = said.substr(first, said.find('\n', first) + 1 - first);
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 2), ")\n") << line;
    const std::string progress = said.substr(first + line.size());
    EXPECT_TRUE(progress.starts_with('\r') && progress.find('\n') == progress.size() - 1)
        << "one line before the progress: " << said;
    EXPECT_EQ(said.substr(said.rfind('\r')), ProgressLine);
    EXPECT_TRUE(fs::is_regular_file(folder / "out.mp3"));
}

INSTANTIATE_TEST_SUITE_P(
    Modules, EncoderWithoutItsWindow,
    testing::Values(ModuleCase{"Missing", [](const std::string&) {}, "sonvale_l3enc_window.so: cannot open"},
                    ModuleCase{"NotALibrary",
                               [](const std::string& path) { WriteFileOver(path, std::string(100, 'x')); },
                               "invalid ELF header"},
                    ModuleCase{"WithoutItsEntry",
                               [](const std::string& path) { fs::copy_file(SONVALE_GST_MODULE, path); },
                               "undefined symbol: SonvaleRunInWindow"}),
    [](const auto& info) { return info.param.name; });

} // namespace
