// The command line. Each input is an argument vector, its arguments separated by zero bytes (no
// argument of a real command line can hold one): joined behind a program by QuoteArgument, the
// split gives back the program and every argument exactly. The input read as a command line of
// its own must split without failing, and what it splits into must survive the same round trip.

#include "FuzzCheck.h"
#include "platform/win32/CommandLine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ArgumentsOf(const std::string& bytes)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void RequireRoundTrip(const std::vector<std::string>& arguments)
{
    std::string commandLine = "prog";
    for (const std::string& argument : arguments)
        commandLine += " " + QuoteArgument(argument);
    const TCommandLine split = SplitCommandLine(commandLine);
    Require(split.program == "prog", "the program is the first token");
    Require(split.arguments == arguments, "splitting what quoting joined gives the same arguments");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    RequireRoundTrip(ArgumentsOf(bytes));

    const std::string commandLine = bytes.substr(0, bytes.find('\0'));
    RequireRoundTrip(SplitCommandLine(commandLine).arguments);
    return 0;
}
