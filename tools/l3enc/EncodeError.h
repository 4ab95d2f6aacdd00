#pragma once
// A failure that ends the encoder: its text is the one line the encoder prints before it exits,
// its code the exit status that tells the batch which reason it was.

#include <stdexcept>
#include <string>

// One status per reason; the main program turns them back into words, so they never change.
enum class ExitCode {
    Done = 0,
    Cancelled = 1,
    Usage = 2,
    InputMissing = 3,
    InputUnreadable = 4,
    NotSound = 5,
    TooManyChannels = 6,
    SettingsRefused = 7,
    OutputUnwritable = 8,
    NoSpace = 9,
    EncoderFailed = 10,
    OutputNotRegular = 11,
    OutputIsInput = 12,
    InputNotRegular = 13,
    // A fault of the encoder's own (a broken assumption), caught rather than left to abort.
    InternalFault = 14,
    // A flag after OUTPUT that the encoder does not know, refused rather than encoded without.
    UnknownFlag = 15,
    // A file libsndfile reads, of a kind whose reading was not checked for the chunks' seeks.
    OtherKind = 16,
};

class EncodeError : public std::runtime_error {
public:
    EncodeError(ExitCode code, const std::string& text) : std::runtime_error(text), code_(code) {}

    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

// "TEXT: PATH (reason of errno)" for a failure of the output file: a full disk, quota or file
// size limit is NoSpace, anything else OutputUnwritable.
EncodeError ErrnoError(const std::string& text, const std::string& path, int error);
// The same line with the code given.
EncodeError ErrnoError(ExitCode code, const std::string& text, const std::string& path, int error);
