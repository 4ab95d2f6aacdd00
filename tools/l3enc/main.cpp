// l3enc.exe INPUT OUTPUT [FLAGS...]: encodes a sound file to an MP3 file. Shows its progress in a
// small window where there is a display, on its terminal otherwise. Its exit status names the
// reason a run failed (EncodeError.h), said also in one line on standard error.

#include "platform/rtl/FolderPath.h"
#include "platform/rtl/ProgramModule.h"
#include "sonvale/Version.h"
#include "tools/l3enc/CancelSignals.h"
#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/Encoding.h"
#include "tools/l3enc/TerminalProgress.h"
#include "tools/l3enc/Usage.h"
#include "tools/l3enc/WindowModule.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

namespace {

void Say(const std::string& line) { std::fprintf(stderr, "l3enc.exe: %s\n", line.c_str()); }

int UnknownOption(const char* option)
{
    Say(std::string("unknown option ") + option);
    std::fprintf(stderr, "%s (l3enc.exe --help tells more)\n", UsageLine);
    return static_cast<int>(ExitCode::Usage);
}

int Cancelled(const std::string& output)
{
    Say("cancelled, no output written: " + output);
    return static_cast<int>(ExitCode::Cancelled);
}

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// A display is named, and a platform other than the offscreen one may be asked for: where the
// offscreen platform alone is, no window can open and the window's module is not loaded.
bool WindowMayOpen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return (Named("DISPLAY") || Named("WAYLAND_DISPLAY")) && !(platform && std::strcmp(platform, "offscreen") == 0);
}

// The named display's platform, falling back to offscreen rather than ending the run. Chosen
// before the encoding's threads start: the environment is not to be changed beside them.
void ChooseDisplayPlatform()
{
    if (Named("QT_QPA_PLATFORM"))
        return;
    const std::string platforms =
        std::string(Named("WAYLAND_DISPLAY") ? "wayland;" : "") + (Named("DISPLAY") ? "xcb;" : "") + "offscreen";
    setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
}

// The progress window's module; null, said in one line, when it is missing or does not load, and
// the run goes on on the terminal.
TRunInWindow* WindowModule()
{
    std::string failure;
    const void* entry =
        LoadProgramModule({SONVALE_WINDOW_MODULE_INSTALLED, SONVALE_WINDOW_MODULE_BUILT}, RunInWindowSymbol, failure);
    if (!entry) {
        Say("warning: no progress window, progress shown here (" + failure + ")");
        return nullptr;
    }
    return *static_cast<TRunInWindow* const*>(entry);
}

// The window is worth its start (Qt's libraries, the display's connection, about 25 ms) only for
// a run that has gone on for a while and has as long again to go: a run shorter than that keeps
// to its progress line, and a batch of short files opens no window at all.
constexpr std::chrono::milliseconds QuietStart(250);

std::function<bool(double progress)> WorthAWindow()
{
    return [start = std::chrono::steady_clock::now()](double progress) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return elapsed >= QuietStart && (progress <= 0 || elapsed * ((1 - progress) / progress) >= QuietStart);
    };
}

// A window only where a display is named, a platform other than the offscreen one opens and the
// run goes on long enough; the terminal otherwise. False when cancelled.
bool RunShowingProgress(Encoding& encoding, const std::string& name, int& argc, char** argv)
{
    if (WindowMayOpen()) {
        const TerminalRun start = RunOnTerminal(encoding, name, WorthAWindow());
        if (start != TerminalRun::HandedOver)
            return start == TerminalRun::Finished;
        if (TRunInWindow* const runInWindow = WindowModule()) {
            const WindowRun run = runInWindow(encoding, name, argc, argv, CancelRequested);
            if (run != WindowRun::NoWindow)
                return run == WindowRun::Finished;
        }
    }
    return RunOnTerminal(encoding, name) == TerminalRun::Finished;
}

int Encode(const std::string& input, const std::string& output, const EncoderSettings& settings, int& argc, char** argv)
{
    InstallCancelSignals();
    if (WindowMayOpen())
        ChooseDisplayPlatform();
    try {
        std::vector<std::string> lameWarnings;
        const std::unique_ptr<Encoding> encoding = OpenEncoding(input, output, settings, lameWarnings);
        for (const std::string& warning : lameWarnings)
            Say("warning: " + warning);
        if (!RunShowingProgress(*encoding, FileNameOf(input), argc, argv))
            return Cancelled(output);
    } catch (const EncodeError& error) {
        // A cancel signal breaks off the call it meets (an open that waits, a read): whatever
        // failed after it, the run was cancelled.
        if (CancelRequested())
            return Cancelled(output);
        Say(error.what());
        return static_cast<int>(error.code());
    } catch (const std::exception& fault) {
        Say(std::string("the encoder met an internal fault (") + fault.what() + ")");
        return static_cast<int>(ExitCode::InternalFault);
    }
    return static_cast<int>(ExitCode::Done);
}

} // namespace

int main(int argc, char** argv)
{
    // Options come only before INPUT; what follows OUTPUT is the batch's flags, kept as they were.
    int first = 1;
    if (first < argc && std::strcmp(argv[first], "--help") == 0)
        return std::fputs(HelpText, stdout), 0;
    if (first < argc && std::strcmp(argv[first], "--version") == 0)
        return std::printf("l3enc.exe (sonvale) %s\n", SonvaleVersion), 0;
    if (first < argc && std::strcmp(argv[first], "--") == 0)
        ++first;
    else if (first < argc && argv[first][0] == '-' && argv[first][1] != '\0')
        return UnknownOption(argv[first]);
    if (argc - first < 2)
        return Say(UsageLine), static_cast<int>(ExitCode::Usage);
    // Flags are read before the input is opened: a flag refused leaves no output and no window.
    std::vector<std::string> flagWarnings;
    EncoderSettings settings;
    try {
        settings = ParseFlags({argv + first + 2, argv + argc}, flagWarnings);
    } catch (const EncodeError& error) {
        Say(error.what());
        return static_cast<int>(error.code());
    }
    for (const std::string& warning : flagWarnings)
        Say("warning: " + warning);
    return Encode(argv[first], argv[first + 1], settings, argc, argv);
}
