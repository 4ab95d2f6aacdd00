#include "components/appexec/AppExec.h"

#include "platform/rtl/InOutError.h"
#include "platform/win32/CreateProcess.h"
#include "platform/win32/CurrentDirectory.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"

namespace {

constexpr DWORD ERROR_INVALID_NAME = 123;

// Quoting: the first token ends at the first blank, so a program name holding one (or that
// would read as an opening quote, or is empty) is quoted. A quoted token ends at the next quote,
// so a name that needs quotes and holds one cannot be written at all.
bool NeedsQuotes(const std::string& name)
{
    return name.empty() || name.front() == '"' || name.find_first_of(" \t") != std::string::npos;
}

bool Start(const std::string& exeName, std::string& commandLine, const STARTUPINFOA& StartupInfo,
           PROCESS_INFORMATION& ProcessInfo)
{
    if (NeedsQuotes(exeName) && exeName.find('"') != std::string::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, false,
                          CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &StartupInfo, &ProcessInfo);
}

} // namespace

void TAppExec::setExePath(const std::string& exePath)
{
    if (exePath == exePath_)
        return;
    exePath_ = exePath;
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

// No 255-character cut: the command line passes whole.
std::string TAppExec::CommandLine() const
{
    std::string text = NeedsQuotes(exeName_) ? "\"" + exeName_ + "\"" : exeName_;
    for (int i = 0; i < exeParams_.count(); ++i)
        text += " " + exeParams_[i];
    return text;
}

void TAppExec::ChangeToExePath() const
{
    if (!SetCurrentDirectoryA(exePath_.c_str()))
        throw EAppExecChDir(InOutErrorText(static_cast<int>(GetLastError())));
}

void TAppExec::Execute()
{
    std::string commandLine = CommandLine();
    if (changeDir_ && !exePath_.empty())
        ChangeToExePath();
    STARTUPINFOA StartupInfo{};
    StartupInfo.cb = sizeof StartupInfo;
    StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    StartupInfo.wShowWindow = ShowCommand();
    PROCESS_INFORMATION ProcessInfo;
    if (!Start(exeName_, commandLine, StartupInfo, ProcessInfo)) {
        errNo_ = static_cast<int>(GetLastError());
        throw EAppExecWinExec(StartFailureText());
    }
    if (wait_) {
        WaitForSingleObject(ProcessInfo.hProcess, INFINITE);
        errNo_ = 0;
    }
    CloseHandle(ProcessInfo.hThread);
    CloseHandle(ProcessInfo.hProcess);
}
