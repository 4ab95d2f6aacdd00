// What l3enc.exe may write over: a device, a FIFO, a socket or a folder named as the output is
// refused with its own status and left as it was, and so is an output that is the input itself
// through whatever path or link names it. An output that finds no room, by a full disk, a quota or
// the file size limit, ends with the status that says so.

#include "platform/rtl/ReplaceCalls.h"
#include "tests/support/TempDir.h"
#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/OutputFile.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cerrno>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct NodeCase {
    std::string name;
    // Makes the node at a path; false when this user cannot.
    std::function<bool(const std::string&)> make;
    // The file type bits alone, as S_IFMT masks them out of st_mode, without permissions.
    mode_t type;
};

void PrintTo(const NodeCase& node, std::ostream* out) { *out << node.name; }

class EncoderSpecialOutput : public testing::TestWithParam<NodeCase> {};

TEST_P(EncoderSpecialOutput, IsRefusedAndLeftAsItWas)
{
    const NodeCase& node = GetParam();
    TempDir folder;
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 3});
    // A node that cannot be made skips the case instead of failing it, as the encoder has not been
    // run yet.
    if (!node.make(folder / "out.mp3"))
        GTEST_SKIP() << "making a device node needs root";
    ::symlink("out.mp3", (folder / "link.mp3").c_str());
    // Taken once the node and the link both stand, so the comparison at the end finds a temporary
    // file left behind as well as a link that was removed or renamed.
    const std::vector<std::string> before = FolderNames(folder.path());

    // The second run reaches the same node through a symbolic link. The message has to name the
    // path as it was given, link.mp3, and not the target it resolves to.
    for (const std::string output : {"out.mp3", "link.mp3"}) {
        ToolRun run("l3enc.exe", {folder / "in.wav", folder / output});
        EXPECT_EQ(run.Finish(), 11) << output;
        EXPECT_NE(run.error().find("l3enc.exe: output is not a regular file, not replaced: " + folder / output + "\n"),
                  std::string::npos)
            << run.error();
    }
    // lstat does not follow links, so a node replaced by a link to something of the same type
    // would still be noticed.
    struct stat status;
    ASSERT_EQ(::lstat((folder / "out.mp3").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & S_IFMT, node.type);
    EXPECT_EQ(FolderNames(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, EncoderSpecialOutput,
    testing::Values(NodeCase{"Fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }, S_IFIFO},
                    // The system's /dev/full, as the run that replaced it named it.
                    NodeCase{"Device",
                             [](const std::string& path) {
                                 return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
                             },
                             S_IFCHR},
                    NodeCase{"Socket",
                             [](const std::string& path) {
                                 // Zeroed first because std::string::copy writes no terminator:
                                 // with at most size - 1 characters copied, the last byte stays
                                 // zero and ends the path.
                                 sockaddr_un address{};
                                 address.sun_family = AF_UNIX;
                                 path.copy(address.sun_path, sizeof address.sun_path - 1);
                                 const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                 // Binding is what creates the socket's node in the folder. The
                                 // node outlives the descriptor, so it can be closed at once and
                                 // the path still names a socket.
                                 const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                                 ::close(fd);
                                 return bound;
                             },
                             S_IFSOCK},
                    NodeCase{"Folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }, S_IFDIR}),
    [](const testing::TestParamInfo<NodeCase>& info) { return info.param.name; });

struct SameFileCase {
    std::string name;
    std::string input; // relative to the folder, which holds in.wav and sub/
    std::string output;
};

void PrintTo(const SameFileCase& same, std::ostream* out) { *out << same.name; }

class EncoderOutputIsInput : public testing::TestWithParam<SameFileCase> {};

TEST_P(EncoderOutputIsInput, IsRefusedAndTheInputUntouched)
{
    const SameFileCase& same = GetParam();
    TempDir folder;
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 3});
    folder.MakeDir("sub");
    ::symlink("../in.wav", (folder / "sub/link.wav").c_str());
    ::link((folder / "in.wav").c_str(), (folder / "sub/hard.wav").c_str());
    // Read before the run, so that the input can be compared byte for byte afterwards.
    const std::string input = ReadFile(folder / "in.wav");

    ToolRun run("l3enc.exe", {folder / same.input, folder / same.output, "-mt", "2"});

    EXPECT_EQ(run.Finish(), 12);
    // The line names the output as typed, so for sub/link.wav it says the link's path and not
    // in.wav.
    EXPECT_NE(run.error().find("l3enc.exe: output is the input, not overwritten: " + folder / same.output + "\n"),
              std::string::npos)
        << run.error();
    EXPECT_TRUE(ReadFile(folder / "in.wav") == input);
    // Both folders are listed, because a temporary file might be left beside the named output or
    // beside the file a link leads to.
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"in.wav", "sub"}));
    EXPECT_EQ(FolderNames(folder / "sub"), (std::vector<std::string>{"hard.wav", "link.wav"}));
}

// Each pair is one file under two names, and they need different means to be recognised:
// "sub/../in.wav" differs only as text, the symbolic links have to be followed in either
// direction, and the hard link has no path to resolve at all, so only the file's identity gives it
// away.
INSTANTIATE_TEST_SUITE_P(
    Paths, EncoderOutputIsInput,
    testing::Values(SameFileCase{"SamePath", "in.wav", "in.wav"}, SameFileCase{"OtherPath", "in.wav", "sub/../in.wav"},
                    SameFileCase{"OutputALinkToTheInput", "in.wav", "sub/link.wav"},
                    SameFileCase{"InputALinkToTheOutput", "sub/link.wav", "in.wav"},
                    SameFileCase{"HardLink", "in.wav", "sub/hard.wav"}),
    [](const testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

// The error the failing stand-ins below give; one at a time, as the calls they replace are global.
int roomError = 0;

struct NoRoomCase {
    std::string name;
    int error;
    // A plain function pointer, so the lambdas passed here can capture nothing; the error they are
    // to give reaches them through roomError.
    void (*inject)(ReplaceCalls& calls);
};

void PrintTo(const NoRoomCase& room, std::ostream* out) { *out << room.name; }

class EncoderOutputFindsNoRoom : public testing::TestWithParam<NoRoomCase> {
protected:
    // Puts the real calls back after each case, also after a failed one. Otherwise later tests in
    // this process would go on getting the failing call.
    ~EncoderOutputFindsNoRoom() override { ReplaceSystemCalls() = systemCalls_; }

private:
    // A copy made while the fixture is constructed, before the test's body replaces a call, so it
    // holds the calls as they were.
    ReplaceCalls systemCalls_ = ReplaceSystemCalls();
};

// Uses OutputFile directly instead of running the tool, since the replaced calls exist only in
// this process.
TEST_P(EncoderOutputFindsNoRoom, EndsWithTheNoSpaceStatus)
{
    TempDir folder;
    const std::vector<unsigned char> frame(417, 0xff);
    // Set before any call is made, as the replaced call reads it at the moment it fails.
    roomError = GetParam().error;
    GetParam().inject(ReplaceSystemCalls());
    // Opening, writing and committing share one try block because the cases fail at different
    // calls; whichever step meets the error has to throw. If none does, FAIL ends the test.
    try {
        OutputFile output(folder / "out.mp3");
        output.Write(frame.data(), frame.size());
        output.Commit();
        FAIL() << "the output was written";
    } catch (const EncodeError& error) {
        // ENOSPC, EDQUOT and EFBIG all have to arrive as the same code, with the output's path in
        // the text.
        EXPECT_EQ(error.code(), ExitCode::NoSpace) << error.what();
        EXPECT_NE(std::string(error.what()).find(folder / "out.mp3"), std::string::npos) << error.what();
    }
    // By now output has been destroyed by the unwinding, so anything it failed to clear away would
    // show here.
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{});
}

// The replaced calls fail as system calls do: the comma expression first sets errno and then
// yields -1. Each case replaces one call and leaves the others real, so in the flush case the open
// and the write before it do take place.
INSTANTIATE_TEST_SUITE_P(
    Calls, EncoderOutputFindsNoRoom,
    testing::Values(
        NoRoomCase{"WriteFindsTheDiskFull", ENOSPC,
                   [](ReplaceCalls& calls) { calls.write = [](int, const void*, size_t) -> ssize_t { return errno = roomError, -1; }; }},
        NoRoomCase{"WriteFindsTheQuotaUsed", EDQUOT,
                   [](ReplaceCalls& calls) { calls.write = [](int, const void*, size_t) -> ssize_t { return errno = roomError, -1; }; }},
        NoRoomCase{"WritePassesTheSizeLimit", EFBIG,
                   [](ReplaceCalls& calls) { calls.write = [](int, const void*, size_t) -> ssize_t { return errno = roomError, -1; }; }},
        NoRoomCase{"FlushFindsTheQuotaUsed", EDQUOT,
                   [](ReplaceCalls& calls) { calls.fsync = [](int) { return errno = roomError, -1; }; }},
        NoRoomCase{"OpenFindsTheQuotaUsed", EDQUOT,
                   [](ReplaceCalls& calls) { calls.open = [](const char*, int, mode_t) { return errno = roomError, -1; }; }}),
    [](const testing::TestParamInfo<NoRoomCase>& info) { return info.param.name; });

} // namespace
