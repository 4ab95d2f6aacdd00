#pragma once
// A failure that ends the encoder: its text is the one line the encoder prints before it exits.

#include <stdexcept>
#include <string>

class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "TEXT: PATH (reason of errno)".
EncodeError ErrnoError(const std::string& text, const std::string& path, int error);
