#include "tools/l3enc/TerminalProgress.h"

#include "tools/l3enc/CancelSignals.h"

#include <cstdio>

bool RunOnTerminal(Mp3Encoder& encoder, const std::string& name)
{
    int shown = -1;
    while (encoder.Step()) {
        if (CancelRequested()) {
            std::fputc('\n', stderr);
            return false;
        }
        const int percent = static_cast<int>(encoder.progress() * 100);
        if (percent != shown) {
            std::fprintf(stderr, "\r%s: %3d %%", name.c_str(), percent);
            shown = percent;
        }
    }
    if (shown != 100)
        std::fprintf(stderr, "\r%s: 100 %%", name.c_str());
    std::fputc('\n', stderr);
    return true;
}
