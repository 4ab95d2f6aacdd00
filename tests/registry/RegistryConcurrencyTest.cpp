#include "tests/registry/HiveFixture.h"

namespace {

constexpr int ValuesPerWriter = 100;

std::string ValueName(char writer, int i) { return std::string(1, writer) + std::to_string(i); }

// Each value in its own access, as handlers make them; all start when the gate opens.
bool WriteMany(const int gate[2], char writer)
{
    char ignored;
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
    const pid_t first = StartChild([&] { return WriteMany(gate, 'a'); });
    const pid_t second = StartChild([&] { return WriteMany(gate, 'b'); });
    close(gate[0]);
    close(gate[1]);
    EXPECT_TRUE(ChildPassed(first));
    EXPECT_TRUE(ChildPassed(second));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    for (const char writer : {'a', 'b'})
        for (int i = 0; i < ValuesPerWriter; ++i)
            EXPECT_EQ(registry.ReadString(ValueName(writer, i)), std::to_string(i)) << ValueName(writer, i);
}

} // namespace
