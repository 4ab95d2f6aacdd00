#pragma once
// The errors a device can meet, and their texts.

#include <stdexcept>
#include <string>

enum class TMciError {
    None,
    FileNotFound,
    FileNotReadable,
    NotAFile,
    NoDevice,
    FileNotUnderstood,
    DecoderMissing,
    NoAudioOutput,
    NoVideoOutput,
    NotReady,
    CannotPlay,
};

// A device that could not be opened; detail names what was missing, or what the file is instead
// of a regular one, where that is known.
class EMciOpenError : public std::runtime_error {
public:
    explicit EMciOpenError(TMciError code, const std::string& detail = "");
};

// The text for an error code, or empty text for a code that has none.
std::string mciGetErrorString(TMciError code, const std::string& detail);
