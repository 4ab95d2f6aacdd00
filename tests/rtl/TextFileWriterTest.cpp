// Writing a text file whole or not at all: the old file stays until the new one is complete.

#include "platform/rtl/InOutError.h"
#include "platform/rtl/TextFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/ReplaceFaults.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class TextFileWriterTest : public testing::Test {
protected:
    // Must stay declared before target, whose initialiser writes a file into this folder.
    TempDir folder;
    std::string target = folder.WriteFile("list.m3u", "old\r\n");
};

TEST_F(TextFileWriterTest, TheTargetChangesOnlyWhenCloseHasWrittenItWhole)
{
    TextFileWriter writer(target);
    writer.WriteLine("a");
    // 3 << 20 is 3,145,728 characters, so plenty of text is under way while the target must still
    // read as the old file.
    writer.WriteLine(std::string(3 << 20, 'b'));
    EXPECT_EQ(ReadFile(target), "old\r\n");
    writer.Close();
    EXPECT_EQ(ReadFile(target), "a\r\n" + std::string(3 << 20, 'b') + "\r\n");
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"list.m3u"}));
}

// The first block gives up a replacement, the second a file that did not exist before; neither may
// leave a trace in the folder.
TEST_F(TextFileWriterTest, AWriterGoneWithoutCloseLeavesTheTargetAndNoTemporaryFile)
{
    {
        TextFileWriter writer(target);
        writer.WriteLine(std::string(3 << 20, 'x'));
    }
    {
        TextFileWriter writer(folder / "new.m3u");
        writer.WriteLine("x");
    }
    EXPECT_EQ(ReadFile(target), "old\r\n");
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"list.m3u"}));
}

TEST_F(TextFileWriterTest, TheReplacementKeepsTheTargetsPermissionsAndANewFileFollowsTheUmask)
{
    fs::permissions(target, fs::perms(0640));
    // The umask belongs to the whole process, so it is put back before the checks. A new file asks
    // for 0666, and 0666 without the bits of 027 is 0640.
    const mode_t saved = umask(027);
    TextFileWriter(target).Close();
    TextFileWriter(folder / "new.m3u").Close();
    umask(saved);
    EXPECT_EQ(Permissions(target), 0640u);
    EXPECT_EQ(Permissions(folder / "new.m3u"), 0640u);
}

TEST_F(TextFileWriterTest, ALineHoldingACrIsRefusedAndNothingIsWritten)
{
    TextFileWriter writer(target);
    writer.WriteLine("a");
    try {
        writer.WriteLine("b\rc");
        FAIL() << "the line was taken";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "The item \"b\rc\" holds a CR, which a list file cannot hold");
    }
    // The writer is still open here and has taken the line "a", yet the target is untouched
    // because Close has not run.
    EXPECT_EQ(ReadFile(target), "old\r\n");
}

TEST_F(TextFileWriterTest, WhatCannotBeReplacedIsRefusedAndLeftAlone)
{
    // Gives the error code, or 0 when the replacement succeeds. The constructor and Close are both
    // inside the try, so it does not matter which of them refuses.
    const auto code = [](const std::string& path) {
        try {
            TextFileWriter writer(path);
            writer.Close();
        } catch (const EInOutError& error) {
            return error.ErrorCode();
        }
        return 0;
    };
    EXPECT_EQ(code(folder / "nowhere/a.m3u"), 3);
    EXPECT_EQ(code(folder.MakeDir("folder.m3u")), 5);
    EXPECT_EQ(code("/dev/null"), 5) << "a device is never replaced";
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::permissions(target, fs::perms(0444));
    // Anyone may create and rename files in the folder now, so the refusal has to come from the
    // file's own mode 0444. Root is not bound by that mode, hence the child process that runs as
    // another user.
    fs::permissions(folder.path(), fs::perms::all);
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] { return code(target) == 5; })) << "a read-only file";
    EXPECT_TRUE(PassesAsUnprivilegedUser([&] {
        try {
            // There is no Close here: the constructor itself must refuse, before a line has been
            // written.
            TextFileWriter writer(target);
        } catch (const EInOutError& error) {
            return error.Message() ==
                   "File access denied.\n" + target + ": permission denied. Choose a folder you can write to";
        }
        return false;
    })) << "the text names the file, the reason and what to do";
    EXPECT_EQ(ReadFile(target), "old\r\n");
}

TEST_F(TextFileWriterTest, ASaveThatFindsNoRoomReportsDiskFullAndKeepsTheOldFile)
{
    const SmallFileSystem small;
    if (!small.mounted())
        GTEST_SKIP() << small.whyNotMounted();
    const std::string list = small.folder().WriteFile("list.m3u", "old\r\n");
    TextFileWriter writer(list);
    // The lines come to about 255,000 bytes. They are written outside the try, so an error raised
    // by WriteLine would fail the test: the full disk has to be reported by Close.
    for (int i = 0; i < 4000; ++i)
        writer.WriteLine("/music/a rather long folder name/and a long file name " + std::to_string(i) + ".mp3");
    try {
        writer.Close();
        FAIL() << "the save did not fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 101);
        EXPECT_EQ(error.Message(),
                  "Disk full.\n" + list + ": no space left on device. Make room on the drive or choose another one");
    }
    EXPECT_EQ(ReadFile(list), "old\r\n");
    EXPECT_EQ(FolderNames(small.folder().path()), (std::vector<std::string>{"list.m3u"}));
}

// No end of the writer, not even kill -9, leaves a file behind.
TEST_F(TextFileWriterTest, AWriterKilledDuringTheSaveLeavesTheOldFileAndNothingElse)
{
    const pid_t child = StartChild([&] {
        TextFileWriter writer(target);
        for (;;)
            writer.WriteLine(std::string(1000, 'x'));
        // Never reached, but it gives the lambda the bool result that StartChild asks for.
        return false;
    });
    // A failed fork gives -1, and kill with -1 would signal every process this user may signal.
    ASSERT_GT(child, 0);
    // 4u << 20 is 4,194,304 bytes; as long as no size is found it counts as 0.
    const auto written = [&] { return UnnamedFileSize(child, folder.path()).value_or(0) >= (4u << 20); };
    Eventually(written, std::chrono::seconds(20), "the writer to write 4 MiB"); // checked below
    // Stopped, the child still exists and can be measured. The result is kept and asserted only
    // after the child has been killed and waited for, since an assertion that returned earlier
    // would leave it running.
    kill(child, SIGSTOP);
    const bool wroteMuch = written();
    kill(child, SIGKILL);
    const int status = WaitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(wroteMuch) << "the writer was killed before it had written much";
    EXPECT_EQ(ReadFile(target), "old\r\n");
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"list.m3u"}));
}

} // namespace
