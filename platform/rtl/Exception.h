#pragma once
// The run time's base exception: every failure a handler lets escape carries a message,
// which the application shows in its error box.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    std::string Message() const;
};
