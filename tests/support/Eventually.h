#pragma once
// The one way a test waits: until a condition holds, at most a time limit. The loop's events and
// posted messages are handled while it waits, so a window, a player or a process watcher can make
// the condition come true. A failure names what was awaited.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

testing::AssertionResult Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                                    const std::string& awaited);
