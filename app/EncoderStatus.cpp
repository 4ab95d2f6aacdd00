/*
 * Turns the exit code of an encoder run into words for the user. EncoderFailureText tests for a
 * signal first, then looks for a named status through Reason, and falls back to the bare number.
 * EncodeBatch takes an empty text as success, so a failure must give some words.
 */
#include "app/EncoderStatus.h"

#include "platform/win32/ExitCode.h"

#include <climits>
#include <cstring>

namespace {

// The reason each status of our encoder gives; a status added without its words fails to build.
const char* Reason(EncoderExitCode code)
{
    // There is no default label, since one would silence the compiler's warning about an
    // enumerator left out.
    switch (code) {
    case EncoderExitCode::Done: return "";
    case EncoderExitCode::Cancelled: return "cancelled";
    case EncoderExitCode::Usage: return "the encoder was given a wrong command line";
    case EncoderExitCode::InputMissing: return "the input file was not found";
    case EncoderExitCode::InputUnreadable: return "the input file cannot be read";
    case EncoderExitCode::NotSound: return "it is not a sound file the encoder can read";
    case EncoderExitCode::TooManyChannels: return "it has more than two channels";
    case EncoderExitCode::SettingsRefused: return "the settings cannot encode it (its sample rate or the bit rate)";
    case EncoderExitCode::OutputUnwritable: return "the output cannot be written";
    case EncoderExitCode::NoSpace: return "no space is left for the output";
    case EncoderExitCode::EncoderFailed: return "the encoder failed";
    case EncoderExitCode::OutputNotRegular: return "the output exists and is not a regular file";
    case EncoderExitCode::OutputIsInput: return "the output is the input";
    case EncoderExitCode::InputNotRegular: return "the input is not a regular file";
    case EncoderExitCode::InternalFault: return "the encoder met an internal fault";
    case EncoderExitCode::UnknownFlag: return "the encoder was given a flag it does not know";
    case EncoderExitCode::OtherKind: return "it is a sound file of a kind the encoder does not read";
    }
    return nullptr; // a status our encoder does not give
}

std::string SignalName(int signal)
{
    // The C library gives the name without its prefix, and null for a number it does not know: 9
    // gives "KILL", shown as "SIGKILL".
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "unknown";
}

} // namespace

std::string EncoderFailureText(DWORD exitCode)
{
    // This comes before the enum lookup, so a code that stands for a signal is never read as a
    // status.
    if (IsSignalExitCode(exitCode)) {
        const int signal = SignalOfExitCode(exitCode);
        return "the encoder was ended by signal " + std::to_string(signal) + " (" + SignalName(signal) + ")";
    }
    // Any status fits the enum's int; one that names no enumerator has no reason.
    if (exitCode <= DWORD(INT_MAX))
        if (const char* reason = Reason(EncoderExitCode(exitCode)))
            return reason;
    // Reached by a code above INT_MAX and by one for which Reason gave null.
    return "the encoder ended with status " + std::to_string(exitCode);
}
