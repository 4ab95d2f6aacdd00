#pragma once
// The one way a test waits: until a condition holds, at most a time limit. The loop's events and
// posted messages are handled while it waits, so a window, a player or a process watcher can make
// the condition come true. A failure names what was awaited.
//
// However long each wait may be, all the waits of one test end TestWaitLimit after it started,
// well inside the 60 s after which ctest kills it, so a stuck test still fails with what it saw.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

inline constexpr std::chrono::seconds TestWaitLimit{40};

testing::AssertionResult Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                                    const std::string& awaited);

// As much of the wanted time as the test has left for waiting: for the waits that are not a
// condition, such as QProcess's.
std::chrono::milliseconds WaitTime(std::chrono::milliseconds wanted);

// Starts the test's time for waiting again; the shared main calls it as each test begins.
void RestartTestWaitClock();
