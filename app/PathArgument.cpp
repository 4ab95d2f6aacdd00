/*
 * Prefixes before quoting, so "-a.wav" is quoted as "./-a.wav".
 */
#include "app/PathArgument.h"

#include "platform/win32/CommandLine.h"

std::string PathArgument(const std::string& path) { return QuoteArgument(path.starts_with('-') ? "./" + path : path); }
