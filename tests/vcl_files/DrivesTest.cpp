/*
 * Checks which mounted file systems count as drives and which drive a folder belongs to. The first
 * test gives DrivesInMountTable a made-up table whose mount points are real temporary folders. The
 * second takes the running machine's own MountedDrives and tests DriveOf with paths built from
 * each, so it states rules and not fixed paths.
 */
#include "platform/vcl/FileCtrl.h"
#include "platform/win32/Drives.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(DrivesTest, MountTableGivesTheFileSystemsThatHoldFiles)
{
    TempDir temp;
    // Stands in the table twice and must come out once.
    const std::string data = temp.MakeDir("data");
    // The space is deliberate: the table writes it as the octal escape \040, which has to be
    // turned back into a space. The line is built by cutting this path at its first space, so the
    // temporary folder's own path must contain none.
    const std::string usb = temp.MakeDir("usb stick");
    // A tmpfs on an ordinary folder counts as a drive, while those on /run and /dev/shm do not.
    const std::string ram = temp.MakeDir("ram");
    // An overlay counts at "/" but not here.
    const std::string layered = temp.MakeDir("layered");
    const std::string queue = temp.MakeDir("queue");
    // A mount point that is a file is left out, as is one that does not exist.
    const std::string hosts = temp.WriteFile("hosts", "");
    // One mount a line, as in the file; the formatter would break the lines that join in a path.
    // clang-format off
    const std::string table = temp.WriteFile("mounts",
        "overlay / overlay rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "devtmpfs /dev devtmpfs rw 0 0\n"
        "tmpfs /dev/shm tmpfs rw 0 0\n"
        "devpts /dev/pts devpts rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "/dev/sdb1 " + usb.substr(0, usb.find(' ')) + "\\040stick vfat rw 0 0\n"
        "/dev/sda2 " + data + " ext4 rw 0 0\n"
        "/dev/sda2 " + data + " ext4 rw 0 0\n"
        "tmpfs " + ram + " tmpfs rw 0 0\n"
        "overlay " + layered + " overlay rw 0 0\n"
        "mqueue " + queue + " mqueue rw 0 0\n"
        "/dev/sda2 " + hosts + " ext4 rw 0 0\n"
        "/dev/sda3 " + temp / "unmounted" + " ext4 rw 0 0\n");
    // clang-format on
    EXPECT_EQ(DrivesInMountTable(table), (std::vector<std::string>{"/", data, ram, usb}));
    EXPECT_EQ(DrivesInMountTable(temp / "no table"), std::vector<std::string>{"/"});
}

TEST(DrivesTest, FolderIsOnTheLongestDriveThatHoldsIt)
{
    const auto drives = MountedDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    for (const std::string& drive : drives) {
        EXPECT_FALSE(drive.starts_with("/proc/") || drive.starts_with("/sys/") || drive.starts_with("/dev/")) << drive;
        EXPECT_EQ(DriveOf(drive, drives), drive);
        // The root already ends in a separator, so it gets its own test path; appending to it
        // would give "//x/y".
        EXPECT_EQ(DriveOf(drive == "/" ? "/x" : drive + "/x/y", drives), drive);
        if (drive != "/") {
            EXPECT_NE(DriveOf(drive + "x", drives), drive)
                << "a drive holds what is below it, not what shares its name";
        }
    }
    EXPECT_EQ(DriveOf("/proc/self", drives), "/");
}

} // namespace
