// l3enc.exe INPUT OUTPUT [FLAGS...]: encodes a WAVE file to an MP3 file. Shows its progress in a
// small window where there is a display, on its terminal otherwise. Exits 0 when the output is
// in place, 1 after a failure or Cancel (said in one line on standard error), 2 on a wrong
// command line.

#include "tools/l3enc/CancelSignals.h"
#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/Mp3Encoder.h"
#include "tools/l3enc/ProgressWindow.h"
#include "tools/l3enc/TerminalProgress.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void Say(const std::string& line) { std::fprintf(stderr, "l3enc.exe: %s\n", line.c_str()); }

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// A window only where a display is named and a platform other than the offscreen one opens.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv)
{
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY"))
        return nullptr;
    // The named display's platform, falling back to offscreen rather than ending the run.
    if (!Named("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray(Named("WAYLAND_DISPLAY") ? "wayland;" : "") +
                                       (Named("DISPLAY") ? "xcb;" : "") + "offscreen");
    auto application = std::make_unique<QApplication>(argc, argv);
    if (QApplication::platformName() == QLatin1String("offscreen"))
        application.reset();
    return application;
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        Say("usage: l3enc.exe INPUT OUTPUT [-br BITS_PER_SECOND] [-hq]");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::vector<std::string> flagWarnings;
    const EncoderSettings settings = ParseFlags({argv + 3, argv + argc}, flagWarnings);
    for (const std::string& warning : flagWarnings)
        Say("warning: " + warning);
    InstallCancelSignals();
    try {
        std::vector<std::string> lameWarnings;
        Mp3Encoder encoder(input, output, settings, lameWarnings);
        for (const std::string& warning : lameWarnings)
            Say("warning: " + warning);
        const std::unique_ptr<QApplication> display = OpenDisplay(argc, argv);
        const bool finished = display ? ProgressWindow(encoder, QString::fromStdString(NameOf(input))).Run()
                                      : RunOnTerminal(encoder, NameOf(input));
        if (!finished) {
            Say("cancelled, no output written: " + output);
            return 1;
        }
    } catch (const EncodeError& error) {
        Say(error.what());
        return 1;
    }
    return 0;
}
