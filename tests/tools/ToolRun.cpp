/*
 * Runs a tool through QProcess and gathers what it writes. The constructor starts it, Collect
 * moves new output into two growing strings, and the waits and accessors call Collect before they
 * look at them. The destructor kills a tool that is still running.
 */
#include "tests/tools/ToolRun.h"

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>

std::string ToolPath(const std::string& tool) { return std::string(SONVALE_TOOLS_DIR) + "/" + tool; }

// The loader of glibc adds the process id to the output name, so each process writes its own file;
// LoadedLibraries therefore reads the whole folder.
std::vector<std::string> ListLoadedLibraries(TempDir& folder)
{
    return {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + folder.MakeDir("loader") + "/run"};
}

std::string LoadedLibraries(const TempDir& folder)
{
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "loader"))
        loaded += ReadFile(entry.path());
    return loaded;
}

ToolRun::ToolRun(const std::string& tool, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, std::function<void()> inChild)
    : tool_(tool)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("DISPLAY"));
    variables.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Applied after the removals, so an entry can bring a display back. The first equals sign
    // splits it: "A=b=c" sets A to "b=c".
    for (const std::string& variable : environment) {
        const size_t equals = variable.find('=');
        variables.insert(QString::fromStdString(variable.substr(0, equals)),
                         QString::fromStdString(variable.substr(equals + 1)));
    }
    process_.setProcessEnvironment(variables);
    // Runs in the child between fork and exec.
    if (inChild)
        process_.setChildProcessModifier(inChild);
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process_.start(QString::fromStdString(tool.starts_with('/') ? tool : ToolPath(tool)), list);
    process_.waitForStarted(10000);
}

ToolRun::~ToolRun()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

void ToolRun::Collect()
{
    // Reading empties QProcess's buffer, so the text is appended; a search then finds words that
    // arrived in two pieces.
    output_ += process_.readAllStandardOutput().toStdString();
    error_ += process_.readAllStandardError().toStdString();
}

int ToolRun::Finish()
{
    const int limit = int(WaitTime(TestWaitLimit).count());
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    const bool ended = process_.state() == QProcess::NotRunning || process_.waitForFinished(limit);
    Collect();
    if (!ended)
        ADD_FAILURE() << tool_ << " did not end in " << limit << " ms; on standard output it wrote:\n"
                      << output_ << "\non standard error:\n"
                      << error_;
    return ended && process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

namespace {

bool WaitFor(QProcess& process, const std::function<bool()>& found)
{
    Eventually([&] { return found() || process.state() == QProcess::NotRunning; }, std::chrono::seconds(20),
               "the text or the tool's end");
    // Searches once more, as the tool may have written the text just before it ended.
    return found();
}

} // namespace

bool ToolRun::WaitForOutput(const std::string& text)
{
    return WaitFor(process_, [&] { return Collect(), output_.find(text) != std::string::npos; });
}

bool ToolRun::WaitForError(const std::string& text)
{
    return WaitFor(process_, [&] { return Collect(), error_.find(text) != std::string::npos; });
}

const std::string& ToolRun::output()
{
    Collect();
    return output_;
}

const std::string& ToolRun::error()
{
    Collect();
    return error_;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        // A last line without a line end still counts, and empty lines are kept: "a\n\nb" gives
        // "a", "" and "b".
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
