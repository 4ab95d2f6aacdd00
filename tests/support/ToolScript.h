#pragma once
// Stand-ins for the outside programs: shell scripts that log how they were started (their
// argument vector, current folder, process and session, the files their descriptors hold and
// one environment value) to a log file, one record after another: each record is appended in one
// write, so programs running at once do not mix theirs.

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

struct ToolRun {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
    std::string pid;
    std::string session;
    std::string descriptors; // the files held, one a line
    std::string mark;        // $SONVALE_TEST_MARK
};

// Writes an executable script at path that logs each run to log and then runs then (shell text).
inline void WriteTool(const std::string& path, const std::string& log, const std::string& then = "")
{
    // A line of the script to a line here; the formatter would break the lines that join in the log's path.
    // clang-format off
    const std::string script = "#!/bin/sh\n"
                               "{\n"
                               "  printf '%s\\0' \"$0\" \"$#\"\n"
                               "  for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done\n"
                               "  cd -P . && printf '%s\\0' \"$PWD\"\n"
                               "  read -r stat < /proc/$$/stat\n"
                               "  set -- $stat\n"
                               "  printf '%s\\0%s\\0' \"$$\" \"$6\"\n"
                               "  printf '%s\\0' \"$(for fd in /proc/$$/fd/*; do readlink \"$fd\"; done)\"\n"
                               "  printf '%s\\0' \"$SONVALE_TEST_MARK\"\n"
                               "} > '" + log + "'.$$\n"
                               // The record's own file goes before the record is appended: a
                               // test may end, and its folder go, as soon as it reads the run.
                               "exec 3< '" + log + "'.$$\n"
                               "rm '" + log + "'.$$\n"
                               "cat <&3 >> '" + log + "'\n"
                               "exec 3<&-\n" + then + "\n";
    // clang-format on
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileOver(path, script);
    ::chmod(path.c_str(), 0755);
}

inline std::vector<ToolRun> ReadRuns(const std::string& log)
{
    const std::string bytes = ReadFile(log);
    std::vector<std::string> fields;
    for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes.substr(start, end - start));
    std::vector<ToolRun> runs;
    for (size_t i = 0; i + 1 < fields.size();) {
        ToolRun run;
        run.program = fields[i++];
        const size_t count = std::strtoul(fields[i++].c_str(), nullptr, 10);
        for (size_t a = 0; a < count && i < fields.size(); ++a)
            run.arguments.push_back(fields[i++]);
        if (i + 5 > fields.size())
            break;
        run.folder = fields[i++];
        run.pid = fields[i++];
        run.session = fields[i++];
        run.descriptors = fields[i++];
        run.mark = fields[i++];
        runs.push_back(run);
    }
    return runs;
}

// Waits, at most the limit, until the log holds count runs; gives what it holds then.
inline std::vector<ToolRun> AwaitRuns(const std::string& log, size_t count,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    // The caller checks what the log holds.
    Eventually([&] { return ReadRuns(log).size() >= count; }, limit, std::to_string(count) + " runs");
    return ReadRuns(log);
}
