#pragma once
// The table of awkward texts that paths, names and arguments are tested with.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Texts that a shell or a careless command line would read as something else; each at most
// seven characters without a dot, so that a file name made of one is its own output name.
struct AwkwardCase {
    const char* name;
    std::string text;
};

inline void PrintTo(const AwkwardCase& awkward, std::ostream* out) { *out << awkward.name; }

inline const auto AwkwardTexts = testing::Values(
    AwkwardCase{"Blanks", "a b  c"}, AwkwardCase{"Quotes", "\"a\"b"}, AwkwardCase{"Backslashes", "a\\b\\"},
    AwkwardCase{"QuoteAfterBackslash", "a\\\"b"}, AwkwardCase{"CommandSubstitution", "$(id)"},
    AwkwardCase{"Semicolon", "a;b"}, AwkwardCase{"Star", "*"}, AwkwardCase{"Newline", "a\nb"},
    AwkwardCase{"LeadingDash", "-rf"}, AwkwardCase{"NotUtf8", "\xff\xfe"}, AwkwardCase{"Tab", "a\tb"});
