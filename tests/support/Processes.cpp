/*
 * Walks the directories under /proc and turns the first line of each stat file into a
 * ProcessEntry; whatever cannot be opened or parsed drops out, and an unreadable /proc gives an
 * empty list.
 */
#include "tests/support/Processes.h"

#include <dirent.h>
#include <fstream>
#include <sstream>

std::vector<ProcessEntry> Processes()
{
    std::vector<ProcessEntry> processes;
    DIR* proc = opendir("/proc");
    while (dirent* entry = proc ? readdir(proc) : nullptr) {
        std::ifstream file(std::string("/proc/") + entry->d_name + "/stat");
        std::string stat;
        if (!std::getline(file, stat))
            continue;
        // "pid (name) state parent group ...": the name may hold spaces and parentheses itself.
        const size_t open = stat.find('('), close = stat.rfind(')');
        // The entry "." opens /proc/./stat, the system-wide counters, whose first line has no
        // parentheses.
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        // stol stops at the first space: "12 (a b) S 1 12" gives pid 12, name "a b".
        ProcessEntry process{pid_t(std::stol(stat)), 0, 0, stat.substr(open + 1, close - open - 1), false};
        if (rest >> state >> process.parent >> process.group) {
            process.ended = state == 'Z';
            processes.push_back(process);
        }
    }
    if (proc)
        closedir(proc);
    return processes;
}
