#pragma once
// Input/output failures of text files and folders, with the run time's texts by error code.

#include "platform/rtl/Exception.h"

// "File not found" for 2, "Invalid filename" for 3, ..., "I/O error %d" for codes without a text.
std::string InOutErrorText(int code);

class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    // The run time's text, then on a line of its own what the user needs to know besides.
    EInOutError(int code, const std::string& detail);
    int ErrorCode() const { return code_; }

private:
    int code_;
};

// Raises EInOutError for the current errno, mapped as file input/output reports it.
[[noreturn]] void RaiseLastInOutError();
// Raises EInOutError for a file that could not be opened or created (errno set by the call): a
// name in a folder that does not exist is "Invalid filename", not a missing file.
[[noreturn]] void RaiseOpenError(const std::string& path);
// Raises EInOutError for a file that could not be written (errno set by the call), coded as an
// open error is; the text names the file, the system's reason and, where the user can do
// something about it, what.
[[noreturn]] void RaiseWriteError(const std::string& path);
