/*
 * Puts the hive file under pressure from several processes, with the hive in the fixture's
 * temporary folder. In the first test, children held at a pipe start writing together, and the
 * parent then counts values that did not survive. In the second, one child after another rewrites
 * the same few values until it is killed at a random moment, and the parent checks that what
 * remains is whole. The children share nothing with the parent but the files and the pipe.
 */
#include "tests/registry/HiveFixture.h"
#include "tests/support/ReplaceFaults.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

namespace {

constexpr int Writers = 8;
constexpr int ValuesPerWriter = 100;

// The letter keeps the writers' names apart: 'a' and 7 give "a7".
std::string ValueName(char writer, int i) { return std::string(1, writer) + std::to_string(i); }

// Each value in its own access, as handlers make them; all start when the gate opens.
bool WriteMany(const int gate[2], char writer)
{
    char ignored;
    // The read below returns 0 only when no process holds the write end any more, so a child that
    // kept its own copy would wait for ever.
    close(gate[1]);
    if (read(gate[0], &ignored, 1) != 0)
        return false;
    for (int i = 0; i < ValuesPerWriter; ++i) {
        TRegistry registry;
        if (!registry.OpenKey(SettingsKey, true))
            return false;
        registry.WriteString(ValueName(writer, i), std::to_string(i));
    }
    return true;
}

TEST_F(HiveTest, WritersRunningAtOnceKeepEachOthersValues)
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> writers;
    for (char writer = 'a'; writer < 'a' + Writers; ++writer)
        writers.push_back(StartChild([&] { return WriteMany(gate, writer); }));
    close(gate[0]);
    // Opens the gate by dropping the parent's write end. It must come before the waiting loop,
    // since the children cannot finish until then.
    close(gate[1]);
    for (const pid_t writer : writers)
        EXPECT_TRUE(ChildPassed(writer));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    int lost = 0;
    for (char writer = 'a'; writer < 'a' + Writers; ++writer)
        for (int i = 0; i < ValuesPerWriter; ++i)
            lost += registry.ReadString(ValueName(writer, i)) != std::to_string(i);
    EXPECT_EQ(lost, 0) << "of " << Writers * ValuesPerWriter << " values";
}

constexpr int Kills = 60;
constexpr int KilledValues = 10;

// Rewrites the values in turn, each time with a new text, until it is killed.
[[noreturn]] void WriteUntilKilled(int round)
{
    // In round 3, count 27 writes "3:27" to v7, so a text tells both its round and the value it
    // belongs to.
    for (long count = 0;; ++count) {
        TRegistry registry;
        registry.OpenKey(SettingsKey, true);
        registry.WriteString(ValueName('v', count % KilledValues), std::to_string(round) + ":" + std::to_string(count));
    }
}

// A hive of some size, so that a kill can land while the new one is being written.
void WriteFillerValues()
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    registry.WriteString("filler", std::string(200000, 'f'));
    for (int i = 0; i < KilledValues; ++i)
        registry.WriteString(ValueName('v', i), "");
}

bool IsTextOfRound(const std::string& text, int round, int value)
{
    const std::string prefix = std::to_string(round) + ":";
    // "3:27" passes for round 3 and value 7, as 27 % 10 is 7; a cut "3:2" does not. The number is
    // read only after the prefix has matched.
    return text.starts_with(prefix) && std::stol(text.substr(prefix.size())) % KilledValues == value;
}

TEST_F(HiveTest, WriterKilledAtAnyMomentLeavesEveryValueOldOrNew)
{
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 30000);
    WriteFillerValues();
    // Starts as empty texts, the same as the filler step stored, and afterwards holds what the
    // previous round left.
    std::vector<std::string> texts(KilledValues);
    int killsDuringAWrite = 0;
    for (int round = 1; round <= Kills; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // The child never returns from this call, or it would go on to run the rest of the test as
        // a second parent.
        if (writer == 0)
            WriteUntilKilled(round);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        // Freezes the writer first, so that its unnamed file, a new hive not yet in place, can be
        // looked for before the kill. WUNTRACED makes waitpid return for a stopped child.
        kill(writer, SIGSTOP);
        ASSERT_EQ(waitpid(writer, nullptr, WUNTRACED), writer);
        killsDuringAWrite += UnnamedFileSize(writer, config / "sonvale").has_value();
        kill(writer, SIGKILL);
        ASSERT_EQ(waitpid(writer, nullptr, 0), writer);

        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsKey, false)) << "round " << round;
        // A kill must leave no temporary file behind, just the hive and its lock file.
        EXPECT_EQ(FolderNames(config / "sonvale"),
                  (std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg", "HKEY_LOCAL_MACHINE.reg.lock"}));
        for (int i = 0; i < KilledValues; ++i) {
            const std::string text = registry.ReadString(ValueName('v', i));
            // Old means the text seen after the previous round, not just an earlier one, so
            // falling back further fails too.
            EXPECT_TRUE(text == texts[i] || IsTextOfRound(text, round, i)) << "round " << round << ": " << text;
            texts[i] = text;
        }
        EXPECT_EQ(registry.ReadString("filler"), std::string(200000, 'f'));
    }
    RecordProperty("kills_during_a_write", killsDuringAWrite);
    EXPECT_GT(killsDuringAWrite, 0) << "no kill landed while a new hive was being written";
}

} // namespace
