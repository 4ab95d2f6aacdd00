#include "components/appexec/AppExec.h"

#include "platform/rtl/InOutError.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/CreateProcess.h"
#include "platform/win32/CurrentDirectory.h"
#include "platform/win32/EndRequestWatch.h"
#include "platform/win32/Environment.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr DWORD ERROR_INVALID_NAME = 123;
// How long a program waited for may take to end once asked to, in milliseconds.
constexpr DWORD CancelBound = 5000;

// The program's end, or an end request to this program passed on to it and then its end.
void WaitForEnd(HANDLE process, const TEndRequestWatch& endRequests)
{
    if (WaitForProcessOrReadable(process, endRequests.descriptor()) == WAIT_OBJECT_0)
        return;
    SignalProcess(process, endRequests.signal());
    if (WaitForSingleObject(process, CancelBound) == WAIT_TIMEOUT)
        TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
}

} // namespace

void TAppExec::setExePath(const std::string& exePath)
{
    if (exePath == exePath_)
        return;
    exePath_ = exePath;
    // Not WithoutTrailingSeparator: only the one separator a stored folder ends in goes.
    if (!exePath_.empty() && exePath_.back() == '/' && exePath_ != "/")
        exePath_.pop_back();
}

WORD TAppExec::ShowCommand() const
{
    switch (windowState_) {
    case TWindowState::wsMinimized: return SW_SHOWMINIMIZED;
    case TWindowState::wsMaximized: return SW_SHOWMAXIMIZED;
    case TWindowState::wsNormal: break;
    }
    return SW_SHOWNORMAL;
}

// The command line passes whole, however long. A program name that cannot be quoted as the first
// token is refused, so no part of it can start another program.
std::string TAppExec::CommandLine()
{
    const std::optional<std::string> program = QuoteProgramName(exeName_);
    if (!program)
        FailStart(ERROR_INVALID_NAME);
    std::string text = *program;
    for (int i = 0; i < exeParams_.count(); ++i)
        text += " " + exeParams_[i];
    return text;
}

// The environment block of the started program: this program's, each variable that Environment
// names replaced by its entry there.
std::string TAppExec::EnvironmentBlock() const
{
    const auto named = [&](std::string_view entry) {
        const std::string name = std::string(entry.substr(0, entry.find('='))) + '=';
        for (int i = 0; i < environment_.count(); ++i)
            if (environment_[i].starts_with(name))
                return true;
        return false;
    };
    std::string block;
    char* own = GetEnvironmentStringsA();
    for (const char* entry = own; *entry; entry += std::strlen(entry) + 1)
        if (!named(entry))
            block.append(entry).push_back('\0');
    FreeEnvironmentStringsA(own);
    for (int i = 0; i < environment_.count(); ++i)
        block.append(environment_[i]).push_back('\0');
    block.push_back('\0');
    return block;
}

void TAppExec::FailStart(DWORD code)
{
    errNo_ = static_cast<int>(code);
    throw EAppExecWinExec(StartFailureText());
}

void TAppExec::ChangeToExePath() const
{
    if (!SetCurrentDirectoryA(exePath_.c_str()))
        throw EAppExecChDir(InOutErrorText(static_cast<int>(GetLastError())));
}

void TAppExec::Execute()
{
    std::string commandLine = CommandLine();
    const std::string environment = environment_.count() > 0 ? EnvironmentBlock() : std::string();
    if (changeDir_ && !exePath_.empty())
        ChangeToExePath();
    // Set before the start, so that no request is missed; when it goes, a request noted ends
    // this program.
    std::optional<TEndRequestWatch> endRequests;
    if (wait_)
        endRequests.emplace();
    STARTUPINFOA StartupInfo{};
    StartupInfo.cb = sizeof StartupInfo;
    StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    StartupInfo.wShowWindow = ShowCommand();
    PROCESS_INFORMATION ProcessInfo;
    const DWORD endsWithUs = wait_ ? CREATE_ENDS_WITH_PARENT : 0;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, false,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS | endsWithUs,
                        environment.empty() ? nullptr : environment.data(), nullptr, &StartupInfo, &ProcessInfo))
        FailStart(GetLastError());
    // The exit code of a waited run is kept, so the caller can tell a failed encode from one
    // that succeeded.
    if (wait_) {
        WaitForEnd(ProcessInfo.hProcess, *endRequests);
        GetExitCodeProcess(ProcessInfo.hProcess, &exitCode_);
        errNo_ = 0;
    }
    CloseHandle(ProcessInfo.hThread);
    CloseHandle(ProcessInfo.hProcess);
}
