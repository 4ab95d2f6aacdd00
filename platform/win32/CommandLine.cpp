/*
 * Splits a command line into program and arguments, and quotes single tokens so that they survive
 * the split. Splitting moves one index through the text: the program is read first, without
 * escapes, then arguments until the text ends. The quoting functions mirror those two readers, so
 * a change to either side needs its match in the other.
 */
#include "platform/win32/CommandLine.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& text, size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// The program token; i is left after it.
std::string SplitProgram(const std::string& text, size_t& i)
{
    i = SkipBlanks(text, 0);
    if (i < text.size() && text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        // A quote that is never closed takes the rest of the text as the program.
        const size_t end = close == std::string::npos ? text.size() : close;
        std::string program = text.substr(i + 1, end - i - 1);
        // No blank is needed after the closing quote: "a"b c gives program a and arguments b and
        // c.
        i = close == std::string::npos ? end : close + 1;
        return program;
    }
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i]))
        ++i;
    return text.substr(start, i - start);
}

// One argument from i, which is left after it.
std::string SplitArgument(const std::string& text, size_t& i)
{
    std::string argument;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
        size_t backslashes = 0;
        while (i < text.size() && text[i] == '\\') {
            ++backslashes;
            ++i;
        }
        // The run of backslashes is counted first because its meaning depends on what follows.
        // Before a quote, three give one backslash and a literal quote, while two give one
        // backslash and leave the quote to open or close a part.
        if (i < text.size() && text[i] == '"') {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument += '"';
            } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                argument += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
        } else {
            argument.append(backslashes, '\\');
            // The run may have ended at an unquoted blank or the end of the text, which must not
            // be taken into the argument.
            if (i < text.size() && (quoted || !IsBlank(text[i])))
                argument += text[i++];
        }
    }
    return argument;
}

// One rule for both tokens: an empty text, or one holding a blank or a quote, reads back as
// itself only quoted.
bool NeedsQuotes(const std::string& text) { return text.empty() || text.find_first_of(" \t\"") != std::string::npos; }

} // namespace

TCommandLine SplitCommandLine(const std::string& commandLine)
{
    TCommandLine split;
    size_t i = 0;
    split.program = SplitProgram(commandLine, i);
    // Blanks are skipped before each size check, so trailing ones add no empty argument, whereas a
    // pair of quotes does.
    for (i = SkipBlanks(commandLine, i); i < commandLine.size(); i = SkipBlanks(commandLine, i))
        split.arguments.push_back(SplitArgument(commandLine, i));
    return split;
}

std::string QuoteArgument(const std::string& argument)
{
    if (!NeedsQuotes(argument))
        return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes double only where a quote follows them, the closing one included.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

std::optional<std::string> QuoteProgramName(const std::string& name)
{
    if (!NeedsQuotes(name))
        return name;
    if (std::ranges::find(name, '"') != name.end())
        return std::nullopt;
    return "\"" + name + "\"";
}
