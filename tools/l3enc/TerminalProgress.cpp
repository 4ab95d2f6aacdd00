/*
 * Drives the encoder step by step until it is done, cancelled or handed over, redrawing one line
 * with a carriage return and ending that line on every way out, an exception included.
 */
#include "tools/l3enc/TerminalProgress.h"

#include "tools/l3enc/BatchPosition.h"
#include "tools/l3enc/CancelSignals.h"

#include <cstdio>

TerminalRun RunOnTerminal(Encoding& encoder, const std::string& name,
                          const std::function<bool(double progress)>& handOver)
{
    const std::string shownName = NameInBatch(name);
    // -1 differs from every percentage, so 0 is drawn too, and it means no line needs ending.
    int shown = -1;
    const auto show = [&](int percent) {
        if (percent != shown)
            std::fprintf(stderr, "\r%s: %3d %%", shownName.c_str(), percent);
        shown = percent;
    };
    // Whatever follows the progress line starts a line of its own.
    const auto endLine = [&] {
        if (shown >= 0)
            std::fputc('\n', stderr);
    };
    try {
        while (encoder.Step()) {
            if (CancelRequested())
                return endLine(), TerminalRun::Cancelled;
            // The cast truncates: 0.999 shows 99.
            show(static_cast<int>(encoder.progress() * 100));
            if (handOver && handOver(encoder.progress()))
                return endLine(), TerminalRun::HandedOver;
        }
    } catch (...) {
        endLine();
        throw;
    }
    show(100);
    endLine();
    return TerminalRun::Finished;
}
