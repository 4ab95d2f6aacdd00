#include "app/EncoderStatus.h"

#include "platform/win32/ExitCode.h"

#include <cstring>

namespace {

const char* const Reasons[] = {
    "",
    "cancelled",
    "the encoder was given a wrong command line",
    "the input file was not found",
    "the input file cannot be read",
    "it is not a sound file the encoder can read",
    "it has more than two channels",
    "the settings cannot encode it (its sample rate or the bit rate)",
    "the output cannot be written",
    "no space is left for the output",
    "the encoder failed",
    "the output exists and is not a regular file",
    "the output is the input",
    "the input is not a regular file",
    "the encoder met an internal fault",
    "the encoder was given a flag it does not know",
    "it is a sound file of a kind the encoder does not read",
};

std::string SignalName(int signal)
{
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "unknown";
}

} // namespace

std::string EncoderFailureText(DWORD exitCode)
{
    if (IsSignalExitCode(exitCode)) {
        const int signal = SignalOfExitCode(exitCode);
        return "the encoder was ended by signal " + std::to_string(signal) + " (" + SignalName(signal) + ")";
    }
    if (exitCode < std::size(Reasons))
        return Reasons[exitCode];
    return "the encoder ended with status " + std::to_string(exitCode);
}
