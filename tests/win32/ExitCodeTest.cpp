// The exit code of a started process: its exit status once a wait has seen it end, a code of
// its own kind for one that a signal ended, and STILL_ACTIVE before.

#include "platform/win32/CreateProcess.h"
#include "platform/win32/ExitCode.h"
#include "platform/win32/Handles.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// One way for a shell to end, with the code that must be reported once a wait has seen it.
struct ExitCase {
    const char* name;
    std::string commandLine;
    DWORD exitCode;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ExitCodeTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodeTest, IsTheStatusOrTheSignalOnceAWaitSawTheEnd)
{
    // A copy, because CreateProcessA takes a writable command line and the parameter is const.
    std::string commandLine = GetParam().commandLine;
    STARTUPINFOA startup{sizeof(STARTUPINFOA), STARTF_USESHOWWINDOW, SW_SHOWNORMAL};
    PROCESS_INFORMATION process;
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, false, CREATE_NEW_CONSOLE, nullptr,
                               nullptr, &startup, &process));
    DWORD code = 0;
    // Nothing has waited yet, so the answer must be STILL_ACTIVE even if the shell has already
    // ended by now.
    ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE) << "before a wait";
    ASSERT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    EXPECT_EQ(code, GetParam().exitCode);
    EXPECT_EQ(IsSignalExitCode(code), GetParam().exitCode >= EndedBySignalKind);
    EXPECT_FALSE(GetExitCodeProcess(process.hThread, &code)) << "a thread has no exit code here";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Within the command, $$ is the shell's own process id, so the last two cases have the shell end
// itself by a signal.
INSTANTIATE_TEST_SUITE_P(
    Ends, ExitCodeTest,
    testing::Values(ExitCase{"Success", "/bin/sh -c \"exit 0\"", 0}, ExitCase{"Status1", "/bin/sh -c \"exit 1\"", 1},
                    ExitCase{"Status255", "/bin/sh -c \"exit 255\"", 255},
                    ExitCase{"Killed", "/bin/sh -c \"kill -KILL $$\"", ExitCodeOfSignal(SIGKILL)},
                    ExitCase{"Hangup", "/bin/sh -c \"kill -HUP $$\"", ExitCodeOfSignal(SIGHUP)}),
    [](const auto& info) { return info.param.name; });

TEST(ExitCodeOfSignalTest, GivesTheSignalBackAndNoExitStatusLooksLikeOne)
{
    // Signal numbers start at 1, and NSIG is one past the highest.
    for (int signal = 1; signal < NSIG; ++signal) {
        EXPECT_TRUE(IsSignalExitCode(ExitCodeOfSignal(signal)));
        EXPECT_EQ(SignalOfExitCode(ExitCodeOfSignal(signal)), signal);
    }
    // A POSIX exit status has eight bits, so 0 to 255 covers every one a program can return.
    // STILL_ACTIVE is 259, just above that range, and must not pass for a signal either.
    for (DWORD status = 0; status <= 255; ++status)
        EXPECT_FALSE(IsSignalExitCode(status));
    EXPECT_FALSE(IsSignalExitCode(STILL_ACTIVE));
}

} // namespace
