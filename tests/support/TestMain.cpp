// The shared main of every test executable: a Qt application on the offscreen platform, no
// session bus but the ones tests start for themselves, bounded waits, and no process left behind.

#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/Processes.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Each test's waits are timed from the end of the test before it, so a suite's set-up counts.
class WaitClock : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { RestartTestWaitClock(); }
};

// A child still running when every test has ended was left by one (a player started through the
// program, say): it is named and ended, asked first so that it can still write its reports, so it
// neither outlives the run nor goes unnoticed.
void EndLeftChildren()
{
    std::vector<pid_t> left;
    for (const ProcessEntry& child : Processes()) {
        if (child.parent != getpid())
            continue;
        if (!child.ended) {
            std::fprintf(stderr, "the tests left process %d %s running; it is ended now\n", child.pid,
                         child.name.c_str());
            kill(child.pid, SIGTERM);
        }
        left.push_back(child.pid);
    }
    for (const pid_t child : left)
        WaitForChild(child, std::chrono::seconds(2));
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Nothing a test starts reaches the user's session bus, or launches one for itself because a
    // display is set: a test that needs a bus starts its own and says where.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
    QApplication qtApplication(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WaitClock);
    RestartTestWaitClock();
    const int status = RUN_ALL_TESTS();
    RestartTestWaitClock();
    EndLeftChildren();
    return status;
}
