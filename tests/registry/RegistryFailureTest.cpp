// A write that fails part way, in any of the calls that store the new hive, is reported with the
// file and the reason and leaves the hive byte for byte as it was, with no temporary file beside
// it; so is one that meets a folder it may not write.

#include "tests/registry/HiveFixture.h"

#include "platform/rtl/ReplaceCalls.h"
#include "tests/support/ReplaceFaults.h"
#include "tests/support/SmallFileSystem.h"

#include <cstdio>
#include <memory>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

struct InjectedFailure {
    std::string name;
    void (*inject)(ReplaceCalls& calls);
    const char* reason;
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
    registry.WriteString("last", std::string(100000, 'x'));
    const std::string before = ReadFile(hivePath());

    GetParam().inject(ReplaceSystemCalls());
    EXPECT_EQ(RegistryErrorOf([&] { registry.WriteString("location", "/usr/wp3/"); }),
              "Failed to set data for 'location'.\n" + hivePath() + ": " + GetParam().reason);

    EXPECT_EQ(ReadFile(hivePath()), before);
    EXPECT_EQ(FolderNames(config / "sonvale"),
              (std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg", "HKEY_LOCAL_MACHINE.reg.lock"}));
    EXPECT_EQ(registry.ReadString("location"), "/opt/wp3/");
}

INSTANTIATE_TEST_SUITE_P(Calls, InjectedFailureTest, testing::Values(
    InjectedFailure{"WriteFindsTheDiskFull", [](ReplaceCalls& calls) { calls.write = DiskFull; },
                    "no space left on device"},
    InjectedFailure{"WriteFindsTheDiskFullAfterPart", [](ReplaceCalls& calls) { calls.write = DiskFullAfterPart; },
                    "no space left on device"},
    InjectedFailure{"FlushFails", [](ReplaceCalls& calls) { calls.fsync = FlushFails; }, "input/output error"},
    InjectedFailure{"RenameFails", [](ReplaceCalls& calls) { calls.rename = RenameFails; }, "input/output error"}),
    [](const testing::TestParamInfo<InjectedFailure>& info) { return info.param.name; });

// Renames that pass, counted: each is one replacement of the hive.
int renames = 0;
int CountedRename(const char* from, const char* to) { return ++renames, std::rename(from, to); }

// Several values written at once replace the hive once; a failed replacement stores none of
// them and names the first, and a name that cannot be stored is named after the values before
// it are stored.
TEST_P(InjectedFailureTest, ValuesWrittenTogetherReplaceTheHiveOnceOrNotAtAll)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    const ReplaceCalls system = ReplaceSystemCalls();
    renames = 0;
    ReplaceSystemCalls().rename = CountedRename;
    registry.WriteStrings({{"encdir", "/music/"}, {"encpara", "-V 2"}, {"location", "/opt/wp3/"}});
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(registry.ReadString("encpara"), "-V 2");
    EXPECT_EQ(RegistryErrorOf([&] {
                  registry.WriteStrings({{"last", "/a"}, {"bad\nname", "x"}, {"lastmid", "/b"}});
              }),
              "Failed to set data for 'bad\nname'");
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(registry.ReadString("last"), "/a");
    EXPECT_EQ(registry.ReadString("lastmid"), "");
    const std::string before = ReadFile(hivePath());

    ReplaceSystemCalls() = system;
    GetParam().inject(ReplaceSystemCalls());
    EXPECT_EQ(RegistryErrorOf([&] {
                  registry.WriteStrings({{"encdir", "/other/"}, {"locenc", "/opt/l3/"}});
              }),
              "Failed to set data for 'encdir'.\n" + hivePath() + ": " + GetParam().reason);
    EXPECT_EQ(ReadFile(hivePath()), before);
    EXPECT_EQ(registry.ReadString("encdir"), "/music/");
    EXPECT_EQ(registry.ReadString("locenc"), "");
}

// A folder bound onto itself read-only, as a home on a read-only file system is. Needs root.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::string& folder) : folder_(folder)
    {
        bound_ = mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!bound_ || mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            whyNot_ = std::string("a read-only mount needs root: ") + std::strerror(errno);
    }
    ~ReadOnlyMount()
    {
        if (bound_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    const std::string& whyNot() const { return whyNot_; }

private:
    std::string folder_;
    bool bound_ = false;
    std::string whyNot_;
};

class UnwritableHiveTest;

// A hive that holds the settings in a folder that takes no write, as the case makes it; the
// reason it cannot be made here, or empty.
struct UnwritableCase {
    std::string name;
    std::string (*make)(UnwritableHiveTest& test);
    const char* reason;
    bool unprivileged; // the write is tried as a user other than root
};

void PrintTo(const UnwritableCase& unwritable, std::ostream* out) { *out << unwritable.name; }

class UnwritableHiveTest : public HiveTest, public testing::WithParamInterface<UnwritableCase> {
public:
    using HiveTest::config;

    static void WriteSettings()
    {
        TRegistry registry;
        registry.OpenKey(SettingsKey, true);
        registry.WriteString("encdir", "/old/");
    }

    std::unique_ptr<SmallFileSystem> small;
    std::unique_ptr<ReadOnlyMount> readOnly;
};

// The key opens and reads; the write fails, naming the hive and the system's reason.
bool WriteFailsSaying(const std::string& expected)
{
    TRegistry registry;
    if (!registry.OpenKey(SettingsKey, true) || registry.ReadString("encdir") != "/old/")
        return false;
    const std::string error = RegistryErrorOf([&] { registry.WriteString("encdir", std::string(100000, 'x')); });
    if (error != expected)
        std::fprintf(stderr, "the write's error: %s\n", error.c_str());
    return error == expected;
}

TEST_P(UnwritableHiveTest, AFailedWriteNamesTheFileAndWhy)
{
    if (const std::string whyNot = GetParam().make(*this); !whyNot.empty())
        GTEST_SKIP() << whyNot;
    const std::string hive = ReadFile(TRegistry::HivePath());
    const std::string expected =
        "Failed to set data for 'encdir'.\n" + TRegistry::HivePath() + ": " + GetParam().reason;
    if (GetParam().unprivileged)
        EXPECT_TRUE(PassesAsUnprivilegedUser([&] { return WriteFailsSaying(expected); }));
    else
        EXPECT_TRUE(WriteFailsSaying(expected));
    EXPECT_EQ(ReadFile(TRegistry::HivePath()), hive);
    std::error_code ignored;
    fs::permissions(config / "sonvale", fs::perms::owner_all, ignored); // lets the folder go away
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableHiveTest, testing::Values(
    UnwritableCase{"ReadOnlyFileSystem", [](UnwritableHiveTest& test) {
        test.WriteSettings();
        test.readOnly = std::make_unique<ReadOnlyMount>(test.config / "sonvale");
        return test.readOnly->whyNot();
    }, "read-only file system", false},
    UnwritableCase{"DiskFull", [](UnwritableHiveTest& test) {
        test.small = std::make_unique<SmallFileSystem>();
        setenv("XDG_CONFIG_HOME", test.small->folder().path().c_str(), 1);
        test.WriteSettings();
        return test.small->whyNotMounted();
    }, "no space left on device", false},
    UnwritableCase{"PermissionDenied", [](UnwritableHiveTest& test) {
        test.WriteSettings();
        fs::permissions(test.config.path(), fs::perms(0755));
        fs::permissions(TRegistry::HivePath(), fs::perms(0644));
        fs::permissions(test.config / "sonvale", fs::perms(0555));
        return std::string();
    }, "permission denied", true}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

} // namespace
