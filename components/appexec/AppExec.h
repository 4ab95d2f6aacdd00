#pragma once
// TAppExec: starts an outside program with parameters, optionally after making its folder the
// process's current folder, and optionally waits for its end. A failed start raises EAppExecChDir
// or EAppExecWinExec, both EAppExec.

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/win32/ExitCode.h"

#include <string>

class EAppExec : public Exception {
public:
    using Exception::Exception;
};

// The change to ExePath failed; nothing was started.
class EAppExecChDir : public EAppExec {
public:
    using EAppExec::EAppExec;
};

// The system refused to start the program.
class EAppExecWinExec : public EAppExec {
public:
    using EAppExec::EAppExec;
};

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// A component: its owner frees it, and with it its parameter list.
class TAppExec : public TComponent {
public:
    explicit TAppExec(TComponent* Owner) : TComponent(Owner) {}

    bool ChangeDir() const { return changeDir_; }
    void setChangeDir(bool changeDir) { changeDir_ = changeDir; }
    // Variables for the started program alone, "NAME=value" each: it gets this program's
    // environment with these in place of the variables of their names, or beside them. Empty,
    // the environment passes on as it is.
    TStringList& Environment() { return environment_; }
    void setEnvironment(const TStringList& environment) { environment_ = environment; }
    // -1 before any start set it, 0 after a waited program ended, else the code of the last failed start.
    int ErrNo() const { return errNo_; }
    // The exit code of the last waited run (platform/win32/ExitCode.h); STILL_ACTIVE before one ended.
    DWORD ExitCode() const { return exitCode_; }
    const std::string& ExeName() const { return exeName_; }
    void setExeName(const std::string& exeName) { exeName_ = exeName; }
    TStringList& ExeParams() { return exeParams_; }
    void setExeParams(const TStringList& exeParams) { exeParams_ = exeParams; }
    const std::string& ExePath() const { return exePath_; }
    // A trailing separator is dropped, except from the root "/"; one only, so "//" keeps one.
    void setExePath(const std::string& exePath);
    bool Wait() const { return wait_; }
    void setWait(bool wait) { wait_ = wait; }
    TWindowState WindowState() const { return windowState_; }
    void setWindowState(TWindowState windowState) { windowState_ = windowState; }
    // The show command handed over in the start-up record; follows WindowState.
    WORD ShowCommand() const;

    // Builds the command line, changes folder when asked, starts the program and, with Wait,
    // blocks until it has ended and keeps its exit code. A program name that cannot be written
    // on a command line is refused before anything runs. A program waited for does not outlive
    // this one: a TERM, INT or HUP to this program during the wait is passed on to it, and once
    // it has ended (ended by force when it has not after 5 s) the signal ends this program;
    // however else this program ends, even killed, the program waited for is sent TERM.
    void Execute();
    // The message text for the current ErrNo.
    std::string ErrorText() const;

private:
    std::string CommandLine();
    std::string EnvironmentBlock() const;
    [[noreturn]] void FailStart(DWORD code);
    void ChangeToExePath() const;
    std::string StartFailureText() const;

    bool changeDir_ = true;
    TStringList environment_;
    int errNo_ = -1;
    DWORD exitCode_ = STILL_ACTIVE;
    std::string exeName_;
    TStringList exeParams_;
    std::string exePath_;
    bool wait_ = false;
    TWindowState windowState_ = TWindowState::wsNormal;
};
