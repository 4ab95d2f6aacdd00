/*
 * Starts programs through QProcess with added environment variables, either left running for the
 * caller or waited for and turned into a result.
 */
#include "tests/desktop/ProgramRun.h"

#include "tests/support/Eventually.h"

void StartProgram(QProcess& process, const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment)
{
    // Starting from this process's environment passes on the DISPLAY and bus address that
    // DesktopSession::Start() sets.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const std::string& variable : environment) {
        // Only the first '=' splits, so "SONVALE_AUDIO_SINK=fakesink sync=true" gives the value
        // "fakesink sync=true".
        const size_t equals = variable.find('=');
        variables.insert(QString::fromStdString(variable.substr(0, equals)),
                         QString::fromStdString(variable.substr(equals + 1)));
    }
    process.setProcessEnvironment(variables);
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.start(QString::fromStdString(program), list);
    // Callers read processId() as soon as this returns, so the start is waited for here.
    process.waitForStarted(10000);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment)
{
    QProcess process;
    StartProgram(process, program, arguments, environment);
    const bool ended = process.waitForFinished(int(WaitTime(std::chrono::seconds(20)).count()));
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    // A killed run keeps ended false, so its status is -1, though its output so far is still
    // returned.
    const bool normal = ended && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

std::string ProgramPath() { return SONVALE_PROGRAM; }
std::string ToolPath(const std::string& tool) { return std::string(SONVALE_TOOLS_DIR) + "/" + tool; }
