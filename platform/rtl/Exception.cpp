/*
 * Keeps the message in std::runtime_error, from which Message copies it.
 */
#include "platform/rtl/Exception.h"

Exception::Exception(const std::string& message) : std::runtime_error(message) {}

std::string Exception::Message() const { return what(); }
