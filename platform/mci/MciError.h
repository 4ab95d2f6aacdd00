#pragma once
// The errors a device can meet, and their texts.

#include <stdexcept>
#include <string>

enum class TMciError {
    None,
    FileNotFound,
    FileNotReadable,
    NoDevice,
    FileNotUnderstood,
    DecoderMissing,
    NoAudioOutput,
    NotReady,
    CannotPlay,
};

// A device that could not be opened; detail names what was missing, where that is known.
class EMciOpenError : public std::runtime_error {
public:
    explicit EMciOpenError(TMciError code, const std::string& detail = "");
};

// The text for an error code, or empty text for a code that has none.
std::string mciGetErrorString(TMciError code, const std::string& detail);
