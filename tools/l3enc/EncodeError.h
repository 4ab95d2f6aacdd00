#pragma once
// A failure that ends the encoder: its text is the one line the encoder prints before it exits,
// its code the exit status that tells the batch which reason it was.

#include "interfaces/EncoderExitCode.h"

#include <stdexcept>
#include <string>

// The statuses the main program reads back, under the name the encoder's code gives them.
using ExitCode = EncoderExitCode;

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
