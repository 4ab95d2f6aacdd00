#pragma once
// Command lines by the Windows rules: one text that holds the program and its arguments.
//
// The program is the first token: a quoted one up to its closing quote, or else everything up to
// the first blank (space or tab). The arguments are what follows, split by the C run time's rules:
// blanks separate arguments outside quotes; a quote opens or closes a quoted part; inside one, two
// quotes give one quote; 2n backslashes before a quote give n backslashes, and 2n+1 give n and a
// literal quote; other backslashes are literal.
//
// Both functions are pure, so they can be checked against each other on any input.

#include <optional>
#include <string>
#include <vector>

struct TCommandLine {
    std::string program;
    std::vector<std::string> arguments;
};

TCommandLine SplitCommandLine(const std::string& commandLine);

// The argument written so that SplitCommandLine gives it back exactly, as one argument.
std::string QuoteArgument(const std::string& argument);

// The program name written so that SplitCommandLine gives it back exactly as the program, by the
// same rule for when quotes are needed. A quoted program ends at the next quote and knows no
// escapes, so a name holding a quote cannot be written at all: none is given for it.
std::optional<std::string> QuoteProgramName(const std::string& name);
