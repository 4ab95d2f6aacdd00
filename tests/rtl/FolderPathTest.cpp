// The parts of a path, where a slip of one character shows: the root, a name without a folder,
// a dot in a folder's name, a trailing or doubled separator.

#include "platform/rtl/FolderPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

// One row of the table: a path and the three parts expected from it.
struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
};

TEST(FolderPathTest, APathSplitsIntoFolderNameAndExtension)
{
    // The rows fix the edge rules. A bare name has the folder "."; one separator is dropped before
    // the name, so "/opt/wp3//list.m3u" keeps "/opt/wp3/"; the extension starts at the name's last
    // dot, so the dot in "/My.Lists/party" does not count and ".hidden" is all extension.
    const PathCase cases[] = {
        {"/home/u/a.mp3", "/home/u", "a.mp3", ".mp3"},
        {"/a.mp3", "/", "a.mp3", ".mp3"},
        {"a.tar.gz", ".", "a.tar.gz", ".gz"},
        {"/My.Lists/party", "/My.Lists", "party", ""},
        {"/music/", "/music", "", ""},
        {"/opt/wp3//list.m3u", "/opt/wp3/", "list.m3u", ".m3u"},
        {".hidden", ".", ".hidden", ".hidden"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
}

TEST(FolderPathTest, TheSeparatorIsAddedOrTakenOnlyWhereNeeded)
{
    EXPECT_EQ(JoinFolder("/opt/wp3", "a"), "/opt/wp3/a");
    EXPECT_EQ(JoinFolder("/opt/wp3/", "a"), "/opt/wp3/a");
    EXPECT_EQ(JoinFolder("/", "a"), "/a");
    EXPECT_EQ(WithTrailingSeparator("/opt/wp3"), "/opt/wp3/");
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    EXPECT_EQ(WithoutTrailingSeparator("/opt/wp3//"), "/opt/wp3");
    EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
    // Trailing separators go until one character is left, so the root never becomes an empty path.
    EXPECT_EQ(WithoutTrailingSeparator("//"), "/");
}

TEST(FolderPathTest, TheProgramFolderHoldsTheRunningProgram)
{
    const std::string folder = ProgramFolder();
    EXPECT_TRUE(folder.starts_with('/') && !folder.ends_with('/')) << folder;
    // glibc takes this name from argv[0], so the check needs the program to be started under its
    // file's own name.
    EXPECT_TRUE(std::filesystem::is_regular_file(JoinFolder(folder, program_invocation_short_name))) << folder;
}

} // namespace
