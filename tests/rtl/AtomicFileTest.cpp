// Replacing a file whole or not at all, the same by both ways of making the new file: unnamed
// (O_TMPFILE), and a hidden temporary file where the file system makes no unnamed files.

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/ReplaceCalls.h"
#include "tests/support/ReplaceFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// One way of making the new file; with unnamed false, the fixture makes the system refuse unnamed
// files.
struct Way {
    const char* name;
    bool unnamed;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// Runs each test once for each way. The table of system calls is shared by the process, so it is
// changed in the constructor and put back in the destructor. The saved copy is a member and is
// therefore taken before the constructor's body swaps open.
class AtomicFileTest : public testing::TestWithParam<Way> {
protected:
    AtomicFileTest()
    {
        if (!GetParam().unnamed)
            ReplaceSystemCalls().open = NoUnnamedFiles;
    }
    ~AtomicFileTest() override { ReplaceSystemCalls() = systemCalls_; }

    // The whole sequence in one step. When Write or Commit throws, the AtomicFile is destroyed
    // uncommitted, which has to discard the new file.
    static void Replace(const std::string& path, const std::string& bytes,
                        AtomicFile::Link link = AtomicFile::Link::Follow)
    {
        AtomicFile file(path, link);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    }

    TempDir folder;
    // Declared after folder, because members are initialised in that order and this one writes
    // into it.
    std::string target = folder.WriteFile("list.m3u", "old");

private:
    ReplaceCalls systemCalls_ = ReplaceSystemCalls();
};

TEST_P(AtomicFileTest, TheTargetChangesOnlyAtCommitAndNothingElseStays)
{
    {
        AtomicFile file(target);
        file.Write("new text", 8);
        // Overwrites the first byte of the eight already written, which turns "new text" into "New
        // text".
        file.WriteAt(0, "N", 1);
        EXPECT_EQ(ReadFile(target), "old");
        file.Commit();
    }
    EXPECT_EQ(ReadFile(target), "New text");
    {
        // Destroyed without Commit, so neither other.m3u nor a temporary file may be left.
        AtomicFile file(folder / "other.m3u");
        file.Write("x", 1);
    }
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"list.m3u"});
}

TEST_P(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneTakesTheUmasks)
{
    // Under the umask 027, a file created with 0604 would end up as 0600. Finding 0604 shows that
    // the mode is set on the new file itself, while a file with no predecessor gets 0666 less the
    // umask, 0640.
    fs::permissions(target, fs::perms(0604));
    const mode_t saved = umask(027);
    Replace(target, "x");
    Replace(folder / "new.m3u", "x");
    umask(saved);
    EXPECT_EQ(Permissions(target), 0604u);
    EXPECT_EQ(Permissions(folder / "new.m3u"), 0640u);
}

struct LinkCase {
    const char* name;
    std::string link; // what list.m3u links to, below the test's folder "lists"
    std::string hop;  // when not empty, where a link "hop.m3u" beside it leads
};

// A relative link is read from the link's own folder, never the current one.
TEST_P(AtomicFileTest, ALinkIsFollowedToTheFileItNamesAndStays)
{
    const LinkCase cases[] = {
        {"absolute", folder / "elsewhere/real.m3u", ""},
        {"relative", "../elsewhere/real.m3u", ""},
        {"through another link", "hop.m3u", "../elsewhere/real.m3u"},
    };
    const fs::path here = fs::current_path();
    // An empty folder becomes the current one, so a relative link read from the wrong place would
    // fail or leave something there, which the check for emptiness below would find.
    fs::current_path(folder.MakeDir("cwd"));
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string real = folder.WriteFile("elsewhere/real.m3u", "old");
        const std::string link = folder.MakeDir("lists") + "/list.m3u";
        if (!c.hop.empty())
            fs::create_symlink(c.hop, folder / "lists/hop.m3u");
        fs::create_symlink(c.link, link);
        Replace(link, "new");
        EXPECT_EQ(ReadFile(real), "new");
        EXPECT_EQ(fs::read_symlink(link), c.link);
        EXPECT_EQ(FolderNames(folder / "elsewhere"), std::vector<std::string>{"real.m3u"});
        EXPECT_TRUE(fs::is_empty(folder / "cwd"));
        // The next case makes links of the same names, and create_symlink fails if they exist.
        fs::remove_all(folder / "lists");
    }
    // The current folder belongs to the process; it is put back for later tests and before the
    // fixture removes the temporary folder.
    fs::current_path(here);
}

TEST_P(AtomicFileTest, ALinkToBeReplacedGivesWayToANewFile)
{
    const std::string link = folder / "link.m3u";
    fs::create_symlink(target, link);
    const mode_t saved = umask(022);
    // The link itself is replaced, so the file it named keeps its old text and lends no mode: the
    // new file gets 0666 less 022, which is 0644.
    Replace(link, "new", AtomicFile::Link::Replace);
    umask(saved);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(link), "new");
    EXPECT_EQ(Permissions(link), 0644u);
}

struct Failure {
    const char* name;
    void (*inject)(ReplaceCalls& calls);
};

TEST_P(AtomicFileTest, AFailedWriteOrRenameLeavesTheTargetAndNoTemporaryFile)
{
    const Failure failures[] = {
        {"disk full", [](ReplaceCalls& calls) { calls.write = DiskFull; }},
        {"rename fails", [](ReplaceCalls& calls) { calls.rename = RenameFails; }},
    };
    // Saved here rather than taken from the fixture's copy, because it includes the refusal of
    // unnamed files when the test runs the hidden way. Restoring it in each round keeps that way
    // and stops the failures from adding up.
    const ReplaceCalls before = ReplaceSystemCalls();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        failure.inject(ReplaceSystemCalls());
        EXPECT_THROW(Replace(target, "new"), std::system_error);
        ReplaceSystemCalls() = before;
        EXPECT_EQ(ReadFile(target), "old");
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"list.m3u"});
    }
}

TEST_P(AtomicFileTest, WhatCannotBeReplacedIsRefusedUntouched)
{
    // Gives the error number the constructor raises, or 0. Nothing is written or committed, so the
    // refusal has to come as soon as the file is opened for replacement.
    const auto error = [](const std::string& path) {
        try {
            AtomicFile file(path);
        } catch (const std::system_error& failure) {
            return failure.code().value();
        }
        return 0;
    };
    // ENOENT is for the missing folder; a target that is merely missing is accepted and created.
    EXPECT_EQ(error(folder / "nowhere/a.m3u"), ENOENT);
    EXPECT_EQ(error(folder.MakeDir("folder.m3u")), EISDIR);
    EXPECT_EQ(error("/dev/null"), EACCES);
    // Replacing the device by a plain file would be possible for root, so it is checked that it is
    // still a device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"folder.m3u", "list.m3u"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, AtomicFileTest,
                         testing::Values(Way{"Unnamed", true}, Way{"HiddenTemporary", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
