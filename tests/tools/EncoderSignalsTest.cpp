// l3enc.exe meeting signals: every signal that asks it to end cancels the run as the Cancel
// button does, on one thread or on several, or while the open of its input waits, and leaves
// nothing in the output folder but what was there; kill -9, which it cannot catch, leaves
// nothing either, since the output is written into an unnamed file; a closed pipe or a file
// size signal does not end it.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

struct SignalCase {
    std::string name;
    int signal;
    std::string threads;
    bool caught = true; // false: the run dies by the signal, with no cancel status or message
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

class EncoderSignal : public testing::TestWithParam<SignalCase> {
protected:
    // One long input for every case, written once.
    static void SetUpTestSuite()
    {
        inputs = std::make_unique<TempDir>();
        WriteTone(*inputs / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 180});
    }
    static void TearDownTestSuite() { inputs.reset(); }
    static std::unique_ptr<TempDir> inputs;
};

std::unique_ptr<TempDir> EncoderSignal::inputs;

TEST_P(EncoderSignal, EndsTheRunAndLeavesOnlyWhatWasThere)
{
    const SignalCase& signal = GetParam();
    TempDir folder;
    folder.WriteFile("out.mp3", "an existing file");

    ToolRun run("l3enc.exe", {*inputs / "in.wav", folder / "out.mp3", "-hq", "-mt", signal.threads});
    ASSERT_TRUE(run.WaitForError(" %")) << run.error();
    ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), signal.signal), 0);

    if (signal.caught) {
        EXPECT_EQ(run.Finish(), 1) << run.error();
        EXPECT_NE(run.error().find("\nl3enc.exe: cancelled, no output written: " + folder / "out.mp3" + "\n"),
                  std::string::npos)
            << run.error();
    } else {
        EXPECT_EQ(run.Finish(), -1) << run.error();
        EXPECT_TRUE(run.KilledBySignal()) << run.error();
    }
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"out.mp3"});
    EXPECT_EQ(ReadFile(folder / "out.mp3"), "an existing file");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EncoderSignal,
    testing::Values(SignalCase{"Interrupt", SIGINT, "1"}, SignalCase{"Terminate", SIGTERM, "1"},
                    SignalCase{"HangUp", SIGHUP, "1"}, SignalCase{"Quit", SIGQUIT, "1"},
                    SignalCase{"User1", SIGUSR1, "1"}, SignalCase{"User2", SIGUSR2, "1"},
                    SignalCase{"Alarm", SIGALRM, "1"}, SignalCase{"TerminateAllThreadsBusy", SIGTERM, "4"},
                    SignalCase{"QuitAllThreadsBusy", SIGQUIT, "4"}, SignalCase{"Kill", SIGKILL, "1", false},
                    SignalCase{"KillAllThreadsBusy", SIGKILL, "4", false}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// A write lease on the input, as a file server takes one: an open of the file waits until the
// lease is given back. The lease's break is signalled to this process, which ignores it.
class Lease {
public:
    explicit Lease(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC))
    {
        std::signal(SIGIO, SIG_IGN);
        held_ = ::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~Lease()
    {
        ::close(fd_);
        std::signal(SIGIO, SIG_DFL);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    bool held() const { return held_; }
    void GiveBack() { ::fcntl(fd_, F_SETLEASE, F_UNLCK); }

private:
    int fd_;
    bool held_ = false;
};

class EncoderLeasedInput : public testing::Test {
protected:
    void SetUp() override
    {
        WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2});
        lease = std::make_unique<Lease>(folder / "in.wav");
        if (!lease->held())
            GTEST_SKIP() << "this file system gives no leases";
    }

    TempDir folder;
    std::unique_ptr<Lease> lease;
};

TEST_F(EncoderLeasedInput, ASignalWhileTheOpenWaitsCancelsTheRun)
{
    ToolRun run("l3enc.exe", {folder / "in.wav", folder / "out.mp3"});
    ASSERT_FALSE(run.Ended(500)) << "the open waits for the lease: " << run.error();
    ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), SIGTERM), 0);

    ASSERT_TRUE(run.Ended(10000));
    EXPECT_EQ(run.Finish(), 1) << run.error();
    EXPECT_EQ(run.error(), "l3enc.exe: cancelled, no output written: " + folder / "out.mp3" + "\n");
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"in.wav"});
}

TEST_F(EncoderLeasedInput, TheRunGoesOnOnceTheLeaseIsGivenBack)
{
    ToolRun run("l3enc.exe", {folder / "in.wav", folder / "out.mp3"});
    ASSERT_FALSE(run.Ended(300)) << run.error();
    lease->GiveBack();

    ASSERT_TRUE(run.Ended(20000));
    EXPECT_EQ(run.Finish(), 0) << run.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out.mp3"));
}

TEST(EncoderSignals, ClosedPipeOnItsProgressLineDoesNotEndTheRun)
{
    TempDir folder;
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 20});

    // Standard error is a pipe whose reader has gone, as after "2>&1 | head -c 20".
    ToolRun run("l3enc.exe", {folder / "in.wav", folder / "out.mp3", "-mt", "1"}, {}, [] {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    });

    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"in.wav", "out.mp3"}));
    EXPECT_GT(std::filesystem::file_size(folder / "out.mp3"), 300000u);
}

} // namespace
