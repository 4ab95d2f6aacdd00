/*
 * Checks TRegistry against a hive file in a temporary config folder: where the file lies, what
 * opening a key adds to it, which texts are refused and how a write replaces it. The tests prepare
 * a file or let OpenKey create one, then go through the registry object and compare the file on
 * disk byte for byte. The expected texts therefore fix the layout too: the header, then each key's
 * section followed by a blank line. Later tests cover changes made while a key is open, folders
 * that cannot be written, and file modes.
 */
#include "tests/registry/HiveFixture.h"

#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The settings key with its parents, in the order they are written. It stops inside the last
// section, so a test can add value lines, or a single line break to close it.
const std::string SettingsSections =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven]\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n";

TEST_F(HiveTest, HivePathFollowsTheConfigHome)
{
    EXPECT_EQ(TRegistry::HivePath(), config.path() + "/sonvale/HKEY_LOCAL_MACHINE.reg");
    setenv("HOME", "/home/someone", 1);
    // A config home that is empty or not absolute is ignored in favour of .config under HOME. The
    // path must follow the environment on each call, since the variable changes between calls
    // here.
    for (const char* unusable : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", unusable, 1);
        EXPECT_EQ(TRegistry::HivePath(), "/home/someone/.config/sonvale/HKEY_LOCAL_MACHINE.reg");
    }
}

// The open alone writes the file, before any value is stored, and gives each parent key a section
// of its own. A value that is missing reads as an empty string.
TEST_F(HiveTest, FirstOpenCreatesTheHiveWithTheKey)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    EXPECT_EQ(ReadFile(hivePath()), HiveHeader + SettingsSections + "\n");
    EXPECT_EQ(registry.ReadString("location"), "");
}

TEST_F(HiveTest, OpenWithoutCreateChangesNothing)
{
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(SettingsKey, false));
    // Not even the folder is made, so merely looking for settings leaves no trace.
    EXPECT_FALSE(fs::exists(config / "sonvale"));

    // The parent key exists but the settings key does not: a partial match must not count as open.
    const std::string other = std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n";
    writeHive(other);
    EXPECT_FALSE(registry.OpenKey(SettingsKey, false));
    ExpectClosedAccess(registry);
    EXPECT_EQ(ReadFile(hivePath()), other);
}

TEST_F(HiveTest, MissingKeyIsAddedBesideTheOthers)
{
    // The section has no blank line after it; the rewrite supplies one, keeps the value and adds
    // only the two missing keys.
    writeHive(std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=\"1\"\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    EXPECT_EQ(ReadFile(hivePath()), std::string(HiveHeader) +
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=\"1\"\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven]\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n\n");
}

struct BrokenHive {
    const char* label;
    std::string text;
};

// Each text breaks a single rule. The first contrasts with a file of white space alone, which
// counts as an empty store. The two deletions are legal in files meant for import, but a hive is a
// store and cannot hold them. The dword has ten digits where 32 bits take at most eight.
const BrokenHive BrokenHives[] = {
    {"white space and a letter", "\n x\n"},
    {"old header", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"},
    {"header with a typo", "Windows Registry Editor Version 5.0\n"},
    {"unbalanced quote", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=\"open\n"},
    {"unknown escape", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=\"\\n\"\n"},
    {"text after the value", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=\"1\" x\n"},
    {"unknown line", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nlocation=/opt\n"},
    {"value before any key", std::string(HiveHeader) + "\"a\"=\"1\"\n"},
    {"unclosed section", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\n"},
    {"key deletion", std::string(HiveHeader) + "[-HKEY_LOCAL_MACHINE\\SOFTWARE]\n"},
    {"value deletion", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=-\n"},
    {"bad dword", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=dword:1234567890\n"},
    {"bad hex", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=hex:01,2g\n"},
    {"hex continued past the end", std::string(HiveHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"a\"=hex:01,\\\n"},
};

// Create is set, so a parser that gave up quietly would lead to a new hive written over the user's
// file.
TEST_F(HiveTest, HiveThatDoesNotParseIsNeverTouched)
{
    for (const BrokenHive& broken : BrokenHives) {
        SCOPED_TRACE(broken.label);
        writeHive(broken.text);
        TRegistry registry;
        EXPECT_FALSE(registry.OpenKey(SettingsKey, true));
        ExpectClosedAccess(registry);
        EXPECT_EQ(ReadFile(hivePath()), broken.text);
        // A successful write leaves a lock file behind; a refused open must not even do that.
        EXPECT_EQ(FolderNames(config / "sonvale"), std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg"});
    }
}

TEST_F(HiveTest, HiveBrokenDuringAnAccessRaisesAndStays)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    // The quote opened in the last line is never closed, so the file stops parsing after the key
    // was opened.
    const std::string broken = std::string(HiveHeader) + SettingsSections + "\"a\"=\"\n";
    writeHive(broken);
    // An open key raises here, where an access that never opened reads an empty string, so a
    // damaged file is not mistaken for an unset value.
    EXPECT_EQ(RegistryErrorOf([&] { registry.ReadString("last"); }), "Failed to get data for 'last'");
    EXPECT_EQ(RegistryErrorOf([&] { registry.WriteString("last", "/"); }), "Failed to set data for 'last'");
    EXPECT_EQ(ReadFile(hivePath()), broken);
}

// An open key reads the file as it is now: what this access or another wrote since the open,
// replaced or edited in place, is read back.
TEST_F(HiveTest, ReadsDuringAnAccessSeeEveryChangeSinceTheOpen)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    EXPECT_EQ(registry.ReadString("last"), "");
    registry.WriteString("last", "/mine");
    EXPECT_EQ(registry.ReadString("last"), "/mine");
    {
        // A second access replaces the file while the first still has its key open; the first must
        // not go on with what it read earlier.
        TRegistry other;
        ASSERT_TRUE(other.OpenKey(SettingsKey, true));
        other.WriteString("last", "/other");
    }
    EXPECT_EQ(registry.ReadString("last"), "/other");
    // Edits the file in place rather than replacing it. The temporary stream is closed at the end
    // of the statement, so the text is on file before the next read.
    std::ofstream(hivePath(), std::ios::trunc) << HiveHeader << SettingsSections << "\"last\"=\"/edited\"\n";
    EXPECT_EQ(registry.ReadString("last"), "/edited");
    EXPECT_TRUE(registry.ValueExists("last"));
}

TEST_F(HiveTest, FolderThatCannotBeMadeFailsTheOpen)
{
    config.WriteFile("sonvale", "a file where the folder belongs");
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(SettingsKey, true));
    EXPECT_EQ(registry.ReadString("location"), "");
    // ExpectClosedAccess does not fit here: the file is missing rather than unreadable, so the
    // write is attempted and its message adds the path and the system's reason.
    EXPECT_EQ(RegistryErrorOf([&] { registry.WriteString("location", "/x/"); }),
              "Failed to set data for 'location'.\n" + hivePath() + ": not a directory");
    EXPECT_EQ(ReadFile(config / "sonvale"), "a file where the folder belongs");
}

// An unprivileged user may read the hive but not write its folder.
TEST_F(HiveTest, UnwritableFolderReadsButNeverWrites)
{
    const std::string hive = std::string(HiveHeader) + SettingsSections + "\"location\"=\"/opt/\"\n";
    writeHive(hive);
    fs::permissions(config.path(), fs::perms(0755));
    fs::permissions(hivePath(), fs::perms(0644));
    // Mode 0555 still lets others enter the folder and read the hive, but no file can be created
    // in it, neither a lock nor a temporary.
    fs::permissions(config / "sonvale", fs::perms(0555));

    const std::string refused = "Failed to set data for 'location'.\n" + hivePath() + ": permission denied";
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        TRegistry registry;
        // Creating a missing key needs a write and must fail; opening an existing one with create
        // set has nothing to write and must succeed.
        if (registry.OpenKey("SOFTWARE\\Missing", true) || !registry.OpenKey(SettingsKey, true))
            return false;
        return registry.ReadString("location") == "/opt/" &&
               RegistryErrorOf([&] { registry.WriteString("location", "/x/"); }) == refused;
    }));
    EXPECT_EQ(ReadFile(hivePath()), hive);
    EXPECT_EQ(FolderNames(config / "sonvale"), std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg"});
    fs::permissions(config / "sonvale", fs::perms::owner_all); // lets the folder go away
}

TEST_F(HiveTest, ReplacingKeepsTheModeAndClearsStaleTemporaries)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    fs::permissions(hivePath(), fs::perms(0640));
    // Follows the pattern of the hive's own temporaries: a dot, the file name, then .tmp- and a
    // suffix.
    config.WriteFile("sonvale/.HKEY_LOCAL_MACHINE.reg.tmp-Ab12Cd", "left by a writer that died");
    registry.WriteString("location", "/opt/");
    EXPECT_EQ(fs::status(hivePath()).permissions(), fs::perms(0640));
    // The leftover and the write's own temporary are gone; the lock file stays.
    EXPECT_EQ(FolderNames(config / "sonvale"),
              (std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg", "HKEY_LOCAL_MACHINE.reg.lock"}));
}

TEST_F(HiveTest, ANewHiveTakesWhatTheUmaskLeaves)
{
    // A new file's usual 0666 less 027 is 0640. A temporary file's private 0600, simply renamed
    // into place, would fail this test.
    const mode_t saved = umask(027);
    TRegistry registry;
    const bool opened = registry.OpenKey(SettingsKey, true);
    // The umask belongs to the whole process, and a failed ASSERT returns at once, so it is
    // restored before the result is checked.
    umask(saved);
    ASSERT_TRUE(opened);
    EXPECT_EQ(fs::status(hivePath()).permissions(), fs::perms(0640));
}

} // namespace
