/*
 * Runs mp3val on a file and keeps the lines of its output that report a problem.
 */
#include "tests/tools/Mp3Val.h"

#include "tests/support/Eventually.h"

#include <QProcess>

std::vector<std::string> Mp3valProblems(const std::string& path)
{
    QProcess process;
    process.start(QStringLiteral("mp3val"), {QString::fromStdString(path)});
    // Also true when the program can't be started, so a missing mp3val never passes for a valid
    // file.
    if (!process.waitForFinished(int(WaitTime(std::chrono::seconds(30)).count())) ||
        process.exitStatus() != QProcess::NormalExit)
        return {"mp3val did not run to its end"};
    std::vector<std::string> problems;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if ((line.startsWith("WARNING") || line.startsWith("ERROR")) && !line.contains("No supported tags"))
            problems.push_back(line.toStdString());
    return problems;
}
