// The hive on any file: special files and oversized ones refused untouched, a symbolic link
// written through, the encodings of exported hives read.

#include "tests/registry/HiveFixture.h"

#include <QString>

#include <sys/stat.h>
#include <tuple>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Holds only the leaf key, without its parents or a closing blank line, so a test can append a
// value line and get the exact file a write should leave.
const std::string Settings = std::string(HiveHeader) +
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                             "\"location\"=\"/opt/wp3/\"\n";

// What a folder holds, down to each entry's inode, size and time: equal means untouched.
using EntryState = std::tuple<std::string, ino_t, mode_t, off_t, long, std::string>;

// Two snapshots compare equal only if no entry was added, removed, replaced or retargeted, so a
// stray lock or temporary file shows up as well.
std::vector<EntryState> FolderState(const std::string& folder)
{
    std::vector<EntryState> entries;
    for (const std::string& name : FolderNames(folder)) {
        const std::string path = folder + "/" + name;
        struct stat status {};
        // lstat describes the link itself. stat would follow it, which fails on a dangling or
        // looping link and describes /dev/zero instead of the link to it.
        lstat(path.c_str(), &status);
        // read_symlink throws on anything that is not a link, hence the mode check first.
        const std::string link = S_ISLNK(status.st_mode) ? fs::read_symlink(path).string() : "";
        entries.emplace_back(name, status.st_ino, status.st_mode, status.st_size, status.st_mtim.tv_nsec, link);
    }
    return entries;
}

// Catches only the hive error; any other exception escapes and fails the calling test. "(none)"
// stands for a check that passed.
std::string HiveErrorOf()
{
    try {
        TRegistry::CheckHive();
    } catch (const ERegistryHiveError& error) {
        return error.Message();
    }
    return "(none)";
}

struct RefusedHive {
    std::string name;
    // Called with the hive's full path once its folder exists; it must put the unusable entry
    // exactly there.
    std::function<void(const std::string& hive)> make;
    // The end of the message, after the quoted path and the colon.
    std::string problem;
};

void PrintTo(const RefusedHive& hive, std::ostream* out) { *out << hive.name; }

class RefusedHiveTest : public HiveTest, public testing::WithParamInterface<RefusedHive> {};

// The snapshot is taken after the case is made and before the first access. The key is opened with
// create set, the harder case: a hive that cannot be read must not be taken for a missing one and
// replaced by a new file.
TEST_P(RefusedHiveTest, IsReportedAndLeftUntouched)
{
    fs::create_directories(config / "sonvale");
    GetParam().make(hivePath());
    const std::vector<EntryState> before = FolderState(config / "sonvale");
    // Opening a fifo that has no writer can block for ever, and /dev/zero never ends. SIGALRM
    // kills the process by default, so a hang becomes a failure after 30 seconds.
    alarm(30); // a read that blocks ends the test here

    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(SettingsKey, true));
    ExpectClosedAccess(registry);
    EXPECT_EQ(HiveErrorOf(), "Cannot read the settings file '" + hivePath() + "': " + GetParam().problem);

    // Without this the pending alarm would kill whichever later test is running when the 30
    // seconds are up.
    alarm(0);
    EXPECT_EQ(FolderState(config / "sonvale"), before);
}

// Puts the little-endian mark FF FE in front, so the bytes that follow are units with the low byte
// first: "W\0" is the letter W.
void Utf16Hive(const std::string& hive, const std::string& bytes) { WriteFileOver(hive, "\xff\xfe" + bytes); }

// The UTF-16 cases need the s suffix, since a plain literal would end at its first zero byte.
// "W\0i\0n" has five bytes, so the n lacks its high half. "\x00\xd8" is the unit D800, a high
// surrogate, which is valid only before a low one; here the text ends or a letter follows.
// "\x00\xdc" is DC00, a low surrogate with no high one before it.
INSTANTIATE_TEST_SUITE_P(SpecialAndBrokenFiles, RefusedHiveTest, testing::Values(
    RefusedHive{"Fifo", [](const std::string& hive) { mkfifo(hive.c_str(), 0600); }, "it is not a regular file"},
    RefusedHive{"LinkToDevZero", [](const std::string& hive) { fs::create_symlink("/dev/zero", hive); },
                "it is not a regular file"},
    RefusedHive{"Folder", [](const std::string& hive) { fs::create_directory(hive); }, "it is not a regular file"},
    RefusedHive{"Over256MB", [](const std::string& hive) {
                    // The text itself is valid, so the size is the only reason left to refuse the
                    // file.
                    WriteFileOver(hive, Settings);
                    // 256 << 20 is 268435456 bytes; one more is the smallest size over the limit.
                    // The file is extended without writing the data out.
                    fs::resize_file(hive, (256 << 20) + 1);
                }, "it is larger than 256 MB"},
    RefusedHive{"DanglingLink", [](const std::string& hive) { fs::create_symlink(hive + ".gone", hive); },
                "it is a link to a missing file"},
    RefusedHive{"LinkLoop", [](const std::string& hive) { fs::create_symlink(hive, hive); },
                "Too many levels of symbolic links"},
    RefusedHive{"Utf16OfOddLength", [](const std::string& hive) { Utf16Hive(hive, "W\0i\0n"s); },
                "it is not valid UTF-16 text"},
    RefusedHive{"Utf16LoneSurrogate", [](const std::string& hive) { Utf16Hive(hive, "W\0\x00\xd8"s); },
                "it is not valid UTF-16 text"},
    RefusedHive{"Utf16LoneLowSurrogate", [](const std::string& hive) { Utf16Hive(hive, "W\0\x00\xdci\0"s); },
                "it is not valid UTF-16 text"},
    RefusedHive{"Utf16HighSurrogateBeforeALetter",
                [](const std::string& hive) { Utf16Hive(hive, "W\0\x00\xd8i\0"s); }, "it is not valid UTF-16 text"},
    RefusedHive{"NotAHive", [](const std::string& hive) { WriteFileOver(hive, "REGEDIT4\n"); },
                "it is not in the registry export format"}),
    [](const testing::TestParamInfo<RefusedHive>& info) { return info.param.name; });

// The first check runs with no file at all: a missing hive is the normal first start and not an
// error.
TEST_F(HiveTest, HiveThatCanBeReadIsNotReported)
{
    EXPECT_EQ(HiveErrorOf(), "(none)");
    writeHive(Settings);
    EXPECT_EQ(HiveErrorOf(), "(none)");
}

// Root ignores permission bits, so the check runs as another user. Both folders are opened to 0755
// so that the hive's own mode is the only thing in the way.
TEST_F(HiveTest, HiveTheUserMayNotReadIsReportedByItsError)
{
    writeHive(Settings);
    fs::permissions(config.path(), fs::perms(0755));
    fs::permissions(config / "sonvale", fs::perms(0755));
    fs::permissions(hivePath(), fs::perms::none);
    const std::string expected = "Cannot read the settings file '" + hivePath() + "': Permission denied";
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] { return HiveErrorOf() == expected; }));
}

struct LinkedHive {
    std::string name;
    std::string link; // what the hive's path links to; when empty, the file's full path
    std::string hop;  // when not empty, a link in between that links to the file
};

void PrintTo(const LinkedHive& hive, std::ostream* out) { *out << hive.name; }

class LinkedHiveTest : public HiveTest, public testing::WithParamInterface<LinkedHive> {};

// The link stays, and the file it names is replaced in its own folder.
TEST_P(LinkedHiveTest, IsWrittenThrough)
{
    // The target has a different folder and a different name from the hive, so a write that
    // replaced the link itself would leave this file unchanged.
    const std::string file = config.WriteFile("elsewhere/settings.reg", Settings);
    // An unusual mode, so that a replacement created with default permissions would be noticed
    // below.
    fs::permissions(file, fs::perms(0640));
    fs::create_directories(config / "sonvale");
    if (!GetParam().hop.empty())
        fs::create_symlink(GetParam().hop, config / "sonvale/hop.reg");
    // The absolute path is known only at run time, so an empty link stands for it. Relative
    // targets are resolved from the link's own folder: hop.reg is found in sonvale, and
    // ../elsewhere/settings.reg leads from there to the file.
    const std::string link = GetParam().link.empty() ? file : GetParam().link;
    fs::create_symlink(link, hivePath());
    // Named after the target and placed in its folder, where a write through the link must look
    // for leftovers.
    config.WriteFile("elsewhere/.settings.reg.tmp-Ab12Cd", "left by a writer that died");

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    EXPECT_EQ(registry.ReadString("location"), "/opt/wp3/");
    registry.WriteString("last", "/home");

    // read_symlink returns the stored text of the first link only, so this holds only if that link
    // was not rewritten.
    EXPECT_EQ(fs::read_symlink(hivePath()), link);
    // The key was already there, so the open adds nothing, not even the parent sections; the write
    // appends one value and the closing blank line.
    EXPECT_EQ(ReadFile(file), Settings + "\"last\"=\"/home\"\n\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    // The leftover is gone, and no lock file was left beside the target.
    EXPECT_EQ(FolderNames(config / "elsewhere"), std::vector<std::string>{"settings.reg"});
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey(SettingsKey, false));
    EXPECT_EQ(reader.ReadString("last"), "/home");
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedHiveTest, testing::Values(
    LinkedHive{"Absolute", "", ""},
    LinkedHive{"Relative", "../elsewhere/settings.reg", ""},
    LinkedHive{"ThroughAnotherLink", "hop.reg", "../elsewhere/settings.reg"}),
    [](const testing::TestParamInfo<LinkedHive>& info) { return info.param.name; });

// Encodes with a byte-order mark in front. Little-endian é (U+00E9) becomes E9 00, big-endian 00
// E9. A character above U+FFFF takes two units: U+1F3B5 is D83C DFB5, written 3C D8 B5 DF in
// little-endian order.
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (const char16_t unit : QString::fromUtf8(utf8).toStdU16String()) {
        const char high = char(unit >> 8), low = char(unit & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct EncodedHive {
    std::string name;
    std::function<std::string(const std::string& utf8)> encode;
};

void PrintTo(const EncodedHive& hive, std::ostream* out) { *out << hive.name; }

class EncodedHiveTest : public HiveTest, public testing::WithParamInterface<EncodedHive> {};

// Read as it is, written back as UTF-8 without a byte-order mark.
TEST_P(EncodedHiveTest, ReadsAndIsWrittenAsUtf8)
{
    // Line ends are CR LF and backslashes are doubled, as in an export. The last value holds a
    // character outside the 16-bit range, so the UTF-16 cases also cover a valid surrogate pair.
    const std::string exported =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\r\n"
        "\"location\"=\"C:\\\\Musique é\\\\\"\r\n"
        "\"encpara\"=\"-tt \xf0\x9f\x8e\xb5\"\r\n\r\n";
    writeHive(GetParam().encode(exported));
    EXPECT_EQ(HiveErrorOf(), "(none)");
    TRegistry registry;
    // Opening without create only refuses to add a missing key; the write below still works.
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    EXPECT_EQ(registry.ReadString("location"), "C:\\Musique é\\");
    EXPECT_EQ(registry.ReadString("encpara"), "-tt \xf0\x9f\x8e\xb5");
    registry.WriteString("last", "/home");
    // The rewrite normalises the whole file: LF line ends, backslashes escaped again, old values
    // in their order and the new one last.
    EXPECT_EQ(ReadFile(hivePath()), std::string(HiveHeader) +
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                                        "\"location\"=\"C:\\\\Musique é\\\\\"\n"
                                        "\"encpara\"=\"-tt \xf0\x9f\x8e\xb5\"\n"
                                        "\"last\"=\"/home\"\n\n");
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodedHiveTest, testing::Values(
    EncodedHive{"Utf8WithByteOrderMark", [](const std::string& text) { return "\xef\xbb\xbf" + text; }},
    EncodedHive{"Utf16LittleEndianAsRegeditExports", [](const std::string& text) { return Utf16(text, false); }},
    EncodedHive{"Utf16BigEndian", [](const std::string& text) { return Utf16(text, true); }}),
    [](const testing::TestParamInfo<EncodedHive>& info) { return info.param.name; });

} // namespace
