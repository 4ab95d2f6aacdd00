/*
 * Checks a string list together with the Qt item model through which views see it: edits, display
 * text, delayed insertions, lookup and running out of memory. Additions are in the list at once
 * but reach the model in one batch, when the event loop runs or before a removal; tests of the
 * model's rows depend on that order. The memory test runs in a forked child, because it lowers a
 * limit of the whole process.
 */
#include "platform/rtl/Exception.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TestSeam.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Sanitizers.h"
#include "tests/vcl_files/FilesFixture.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class StringsTest : public testing::Test {
protected:
    TStrings strings;
    // Declared after strings, so it is built on a living model and destroyed before it. In Fatal
    // mode a model that breaks Qt's rules aborts the test program.
    QAbstractItemModelTester tester{strings.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(StringsTest, EditsKeepOrderAndTellTheViews)
{
    for (const char* item : {"a", "b", "c", "d", "b"})
        strings.Add(item);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"a", "b", "c", "d", "b"}));
    strings.Delete(0);
    // Indexes refer to the list as it is now: after a is gone, row 1 is c, which leaves b, d, b.
    strings.Delete(1);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"b", "d", "b"}));
    strings.Delete(2);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"b", "d"}));
    EXPECT_THROW(strings.Delete(2), Exception);
    EXPECT_THROW(strings.Delete(-1), Exception);
    // The two refused deletions left the rows as they were.
    EXPECT_EQ(strings.model()->rowCount(), 2);
    EXPECT_EQ(strings.model()->rowCount(strings.model()->index(0)), 0) << "a list has no children";

    strings.Assign({"x", "y", "z"});
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"x", "y", "z"}));
    strings.Add("w");
    // The marks go by position in x, y, z, w: x and z are removed, and w, which has no mark,
    // stays.
    EXPECT_EQ(strings.DeleteMarked({true, false, true}), 2);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"y", "w"})) << "the added item is past the marks";
    EXPECT_EQ(strings.model()->rowCount(), 2);
    EXPECT_EQ(strings.DeleteMarked({false, false}), 0);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"y", "w"}));
    strings.Clear();
    EXPECT_EQ(strings.count(), 0);
    strings.Add("");
    EXPECT_EQ(Items(strings), (std::vector<std::string>{""}));
}

TEST_F(StringsTest, ItemsAreBytesShownAsUtf8)
{
    // The byte E9 opens a longer UTF-8 sequence, but a full stop follows, so it is shown as the
    // replacement character.
    const std::string invalid = "caf\xe9.mp3";
    strings.Add("/home/u/Mus\xc3\xafk.mp3");
    strings.Add(invalid);
    QCoreApplication::processEvents(); // the views hear of added items when the loop runs
    EXPECT_EQ(strings.model()->data(strings.model()->index(0), Qt::DisplayRole).toString(),
              QString::fromUtf8(u8"/home/u/Musïk.mp3"));
    EXPECT_EQ(strings.model()->data(strings.model()->index(1), Qt::DisplayRole).toString(),
              QString::fromUtf8(u8"caf\uFFFD.mp3"));
    EXPECT_EQ(strings[1], invalid) << "showing an item never changes it";
    // There is no row 2, so index() gives an invalid index and data() an empty variant.
    EXPECT_FALSE(strings.model()->data(strings.model()->index(2), Qt::DisplayRole).isValid());
}

// A load of a million lines must not cost the views a million insertions.
TEST_F(StringsTest, ARunOfAddsReachesTheViewsAsOneInsertion)
{
    QSignalSpy inserted(strings.model(), &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 1000; ++i)
        strings.Add(std::to_string(i));
    EXPECT_EQ(strings.count(), 1000);
    EXPECT_EQ(strings.model()->rowCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 1);
    // The signal's arguments are parent, first row and last row, so [1] and [2] are the ends of
    // the inserted range.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 999);
    EXPECT_EQ(strings.model()->rowCount(), 1000);
    strings.Add("late");
    // The model goes from 1000 rows to 1001 and back to 1000, and "late" moves from row 1000 to
    // 999.
    strings.Delete(0); // the views hear of the add before the removal
    EXPECT_EQ(strings.model()->rowCount(), 1000);
    EXPECT_EQ(strings[999], "late");
}

TEST_F(StringsTest, IndexOfIgnoresLetterCase)
{
    // The first two items differ only in letter case, so a search for either must give the first,
    // 0.
    strings.Assign({"/MP3/Track.mp3", "/mp3/track.MP3", "/Musik/\xc3\x84rger.mp3", "straße", "caf\xe9", "ka"});
    struct Case {
        std::string find;
        int index;
    };
    for (const Case& c : {
             Case{"/mp3/track.mp3", 0},
             Case{"/MP3/TRACK.MP3", 0},
             Case{"/musik/\xc3\xa4rger.MP3", 2}, // Ä and ä
             Case{"STRASSE", -1},                // folding keeps one letter a letter
             Case{"STRA\u1e9eE", 3},             // capital sharp s
             Case{"caf\xe9", 4},                 // not UTF-8: only the same bytes
             Case{"CAF\xe9", -1},
             Case{"\u212aA", 5}, // Kelvin sign folds to k
             Case{"/mp3/track.mp", -1},
             Case{"", -1},
         })
        EXPECT_EQ(strings.IndexOf(c.find), c.index) << c.find;
}

// The list's own error text, not the allocator's, when memory runs out.
TEST(StringsNoRoomTest, AddWithoutMemoryRaisesUnableToInsertALine)
{
    if (UnderAddressSanitizer)
        GTEST_SKIP() << NoAddressSpaceLimitUnderAddressSanitizer;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TStrings strings;
        // Allocated before the limit is set, so that only the list's own copy can fail.
        const std::string big(64 << 20, 'x');
        rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
            _exit(2);
        // The first field of statm is the size of the address space in pages. The limit leaves 16
        // MiB above it, too little for another 64 MiB string.
        limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (16 << 20);
        setrlimit(RLIMIT_AS, &limit);
        try {
            strings.Add(big);
        } catch (const Exception& error) {
            // Each outcome has its own exit code: 0 for the right text and a list still empty, 3
            // for a wrong text or count, 4 for another exception, 5 for none. _exit() skips the
            // cleanup of the test program that the child was forked from.
            _exit(error.Message() == "Unable to insert a line" && strings.count() == 0 ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
        _exit(5);
    }
    const int status = WaitForChild(child);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
