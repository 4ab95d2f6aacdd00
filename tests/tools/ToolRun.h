#pragma once
// One run of a built tool (in the folder the build puts them) as its own process, with the
// test's environment (in which no session bus answers unless the test started one), no display,
// and waits that end within the test's time for waiting.

#include <QProcess>

#include <functional>
#include <string>
#include <vector>

class ToolRun {
public:
    // Starts build/tools/<tool>, or the program at tool's full path, with the arguments; extra
    // environment as "NAME=value".
    ToolRun(const std::string& tool, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment = {}, std::function<void()> inChild = {});
    ~ToolRun();

    // Waits for the end; the exit code, or -1 when it died by a signal or did not end, which fails
    // the test with what the tool wrote.
    int Finish();
    // After Finish: whether the run ended by a signal rather than by exiting.
    bool KilledBySignal() const
    {
        return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit;
    }
    // Waits at most the time given for the end; whether it came.
    bool Ended(int milliseconds)
    {
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(milliseconds);
    }
    // Waits, at most 20 s, until standard output (error) holds text.
    bool WaitForOutput(const std::string& text);
    bool WaitForError(const std::string& text);
    void Terminate() { process_.terminate(); }
    qint64 processId() const { return process_.processId(); }

    const std::string& output();
    const std::string& error();

private:
    void Collect();
    std::string tool_;
    QProcess process_;
    std::string output_;
    std::string error_;
};

std::string ToolPath(const std::string& tool);

class TempDir;
// Environment entries that have a run's dynamic loader list the libraries it loads, into folder.
std::vector<std::string> ListLoadedLibraries(TempDir& folder);
// The libraries a run given those entries loaded, as its loader listed them.
std::string LoadedLibraries(const TempDir& folder);

// A tool's output as its lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);
