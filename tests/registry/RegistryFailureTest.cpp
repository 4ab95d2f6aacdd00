// A write that fails part way, in any of the calls that store the new hive, is reported and
// leaves the hive byte for byte as it was, with no temporary file beside it.

#include "tests/registry/HiveFixture.h"

#include "platform/rtl/ReplaceCalls.h"
#include "tests/support/ReplaceFaults.h"

namespace {

struct InjectedFailure {
    std::string name;
    void (*inject)(ReplaceCalls& calls);
};

void PrintTo(const InjectedFailure& failure, std::ostream* out) { *out << failure.name; }

class InjectedFailureTest : public HiveTest, public testing::WithParamInterface<InjectedFailure> {
protected:
    // ReplaceSystemCalls() hands out one shared table by reference, so the injected call has to be
    // taken out again here, or later tests would store their hives through it.
    ~InjectedFailureTest() override { ReplaceSystemCalls() = systemCalls_; }

private:
    // Copied while the fixture is being constructed, before the test body can inject anything.
    ReplaceCalls systemCalls_ = ReplaceSystemCalls();
};

TEST_P(InjectedFailureTest, IsReportedAndLeavesTheHiveAsItWas)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    registry.WriteString("location", "/opt/wp3/");
    // Brings the hive above 100000 bytes, so a store that stopped part way would lose a good deal
    // of it.
    registry.WriteString("last", std::string(100000, 'x'));
    const std::string before = ReadFile(hivePath());

    // Comes after the key and both values are stored; injected sooner, the failure would hit the
    // set-up.
    GetParam().inject(ReplaceSystemCalls());
    EXPECT_EQ(RegistryErrorOf([&] { registry.WriteString("location", "/usr/wp3/"); }),
              "Failed to set data for 'location'");

    EXPECT_EQ(ReadFile(hivePath()), before);
    // The lock file stays after a write and is expected; a temporary file left behind would be a
    // third name.
    EXPECT_EQ(FolderNames(config / "sonvale"),
              (std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg", "HKEY_LOCAL_MACHINE.reg.lock"}));
    // The access that failed stays usable and still gives the old value, not the one it could not
    // store.
    EXPECT_EQ(registry.ReadString("location"), "/opt/wp3/");
}

INSTANTIATE_TEST_SUITE_P(Calls, InjectedFailureTest, testing::Values(
    InjectedFailure{"WriteFindsTheDiskFull", [](ReplaceCalls& calls) { calls.write = DiskFull; }},
    InjectedFailure{"WriteFindsTheDiskFullAfterPart", [](ReplaceCalls& calls) { calls.write = DiskFullAfterPart; }},
    InjectedFailure{"FlushFails", [](ReplaceCalls& calls) { calls.fsync = FlushFails; }},
    InjectedFailure{"RenameFails", [](ReplaceCalls& calls) { calls.rename = RenameFails; }}),
    [](const testing::TestParamInfo<InjectedFailure>& info) { return info.param.name; });

} // namespace
