// A folder of the user's alone: made with the owner's permissions only, the folders above it
// included, and refused, named, wherever another user could read, replace or slip in its files.

#include "platform/rtl/InOutError.h"
#include "platform/rtl/PrivateFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives 0 when stat fails, so a missing folder fails the comparison with 0700. The mask 07777
// keeps the setuid, setgid and sticky bits too, so a stray one of those would also show.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(PrivateFolderTest, AMissingFolderIsMadeForTheOwnerAloneWithTheFoldersAboveIt)
{
    const TempDir temp;
    const std::string folder = temp / "cache/sonvale";
    // The slash at the end is dropped from the path that comes back.
    EXPECT_EQ(PrivateFolder(folder + "/"), folder);
    EXPECT_EQ(ModeOf(temp / "cache"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(PrivateFolder(folder), folder) << "an existing folder of the user's own is taken as it is";
}

// One thing that may stand at the path: make puts it there, and why is the reason expected in the
// middle of the error message.
struct RefusedCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* why;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class PrivateFolderRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(PrivateFolderRefusedTest, IsRefusedWithItsNameAndLeftAsItWas)
{
    const TempDir temp;
    const std::string path = temp / "sonvale";
    GetParam().make(path);
    // symlink_status looks at the link itself, not at the folder it leads to, so a link that was
    // replaced by a folder would be noticed.
    const auto before = fs::symlink_status(path);
    try {
        PrivateFolder(path);
        // FAIL returns from the test and does not throw, so the handler below sees just what
        // PrivateFolder raised.
        FAIL() << "the folder was taken";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 5);
        EXPECT_EQ(error.Message(),
                  "File access denied.\n" + path + ": " + GetParam().why + ", so it is not a folder of your own");
    }
    EXPECT_EQ(fs::symlink_status(path).type(), before.type());
    EXPECT_EQ(fs::symlink_status(path).permissions(), before.permissions());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PrivateFolderRefusedTest,
    testing::Values(RefusedCase{"OthersMayWrite",
                                [](const std::string& path) {
                                    fs::create_directory(path);
                                    // The mode is set in a second step because create_directory is
                                    // subject to the umask: with 022 the folder would come out as
                                    // 0755, without the write bits this case needs.
                                    fs::permissions(path, fs::perms(0733));
                                },
                                "other users can write to it"},
                    RefusedCase{"GroupMayWrite",
                                [](const std::string& path) {
                                    fs::create_directory(path);
                                    // Others have no rights at all here, so the group's write bit
                                    // alone must lead to the refusal.
                                    fs::permissions(path, fs::perms(0770));
                                },
                                "other users can write to it"},
                    RefusedCase{"ALinkToAFolder",
                                [](const std::string& path) {
                                    fs::create_directory(path + ".real");
                                    // The folder behind the link is the user's own and has mode
                                    // 0700, which leaves the link as the one ground for refusal.
                                    fs::permissions(path + ".real", fs::perms(0700));
                                    fs::create_directory_symlink(path + ".real", path);
                                },
                                "a link"},
                    RefusedCase{"AFile", [](const std::string& path) { WriteFileOver(path, ""); },
                                "not a folder"}),
    [](const auto& info) { return info.param.name; });

TEST(PrivateFolderTest, AFolderOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const TempDir temp;
    const std::string path = temp / "sonvale";
    fs::create_directory(path);
    // With mode 0700 the permissions give no cause for refusal, so the message must come from the
    // owner, which chown changes next.
    fs::permissions(path, fs::perms(0700));
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    try {
        PrivateFolder(path);
        FAIL() << "the folder was taken";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(),
                  "File access denied.\n" + path + ": it belongs to another user, so it is not a folder of your own");
    }
}

} // namespace
