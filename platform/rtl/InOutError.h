#pragma once
// Input/output failures of text files and folders, with the run time's texts by error code.

#include "platform/rtl/Exception.h"

// "File not found" for 2, "Invalid filename" for 3, ..., "I/O error %d" for codes without a text.
std::string InOutErrorText(int code);

class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode() const { return code_; }

private:
    int code_;
};

// Raises EInOutError for the current errno, mapped as file input/output reports it.
[[noreturn]] void RaiseLastInOutError();
