// The process and folder functions over POSIX: what a started program receives, where the
// program is looked up, the error codes of failed starts, waits, and reaping.

#include "platform/win32/CommandLine.h"
#include "platform/win32/CreateProcess.h"
#include "platform/win32/CurrentDirectory.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolScript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

// Gives each test a temporary folder and a log in which the started tools record their runs, and
// puts the current folder back afterwards.
class ProcessTest : public testing::Test {
protected:
    void SetUp() override { saved_ = std::filesystem::current_path(); }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir goes away.
    void TearDown() override { std::filesystem::current_path(saved_); }

    // Starts the command line and waits for it; false with the last error on a failed start.
    static bool Run(std::string commandLine, DWORD flags = CREATE_NEW_CONSOLE, const char* environment = nullptr)
    {
        // The command line is taken by value because CreateProcessA wants a writable buffer. With
        // no separate program name given, the program is the first word of that line.
        STARTUPINFOA startup{sizeof(STARTUPINFOA), STARTF_USESHOWWINDOW, SW_SHOWNORMAL};
        PROCESS_INFORMATION process;
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, false, flags, environment, nullptr, &startup,
                            &process))
            return false;
        EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
        // Both handles belong to the caller after a successful start, and each is closed once.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }

    TempDir dir;
    // Built from dir, so it must stay declared after it.
    const std::string log = dir / "log";

private:
    std::filesystem::path saved_;
};

// A program tied to its parent is started another way; it gets the same.
const DWORD NewConsoles[] = {CREATE_NEW_CONSOLE, CREATE_NEW_CONSOLE | CREATE_ENDS_WITH_PARENT};

TEST_F(ProcessTest, TheProgramGetsItsArgumentsItsFolderANewSessionAndTheEnvironment)
{
    // The space in the path makes the test depend on QuoteArgument(): unquoted, the program name
    // would end at "my".
    const std::string tool = dir / "my tools/tool";
    // The tool sends itself TERM and creates the file only if it lives on, so the file's absence
    // shows that the signal had its default effect.
    WriteTool(tool, log, "kill -s TERM $$; : > '" + dir / "TERM did not end it" + "'");
    const std::string folder = dir.MakeDir("work folder");
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    setenv("SONVALE_TEST_MARK", "passed on", 1);
    // Opened without O_CLOEXEC, so an ordinary exec would pass it on; the test expects the start
    // to keep it back.
    const int ours = ::open((dir / "ours").c_str(), O_CREAT | O_RDWR, 0600); // inheritable
    ASSERT_GE(ours, 0);
    // Ignored and blocked here, a signal still has its default effect in the program.
    signal(SIGTERM, SIG_IGN);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    // Both an ignored signal and the signal mask survive an exec, so the start has to undo each of
    // them: unblocking alone would leave TERM ignored.
    pthread_sigmask(SIG_BLOCK, &term, nullptr);

    for (const DWORD flags : NewConsoles)
        ASSERT_TRUE(Run(QuoteArgument(tool) + " one \"two three\" " + QuoteArgument("fo\"ur"), flags));
    ::close(ours);
    // Unblocked while still ignored, so that a TERM pending by now is dropped and does not end the
    // tests.
    pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    signal(SIGTERM, SIG_DFL);

    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) {
        EXPECT_EQ(run.program, tool);
        EXPECT_EQ(run.arguments, (std::vector<std::string>{"one", "two three", "fo\"ur"}));
        EXPECT_EQ(run.folder, folder);
        // The leader of a session has a process ID equal to the session's ID.
        EXPECT_EQ(run.session, run.pid) << "a session of its own";
        EXPECT_EQ(run.mark, "passed on");
        EXPECT_EQ(run.descriptors.find(dir / "ours"), std::string::npos) << run.descriptors;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "TERM did not end it"));
}

// Every signal, not only TERM, starts with its default effect, by either way of starting.
TEST_F(ProcessTest, ASignalIgnoredAndBlockedHereEndsTheProgramAsByDefault)
{
    for (const auto& [signal, name] :
         {std::pair{SIGINT, "INT"}, std::pair{SIGHUP, "HUP"}, std::pair{SIGUSR1, "USR1"}}) {
        const std::string survived = dir / (std::string(name) + " did not end it");
        const std::string tool = dir / name;
        WriteTool(tool, log, std::string("kill -s ") + name + " $$; : > '" + survived + "'");
        // The old action is kept in before and put back after the runs, so one signal's setup does
        // not carry over to the next or to other tests.
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(signal, &ignore, &before);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        for (const DWORD flags : NewConsoles)
            EXPECT_TRUE(Run(QuoteArgument(tool), flags)) << name;
        pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
        sigaction(signal, &before, nullptr);
        EXPECT_FALSE(std::filesystem::exists(survived)) << name;
    }
    // Three signals, each with two ways of starting. A missing file alone would also fit a tool
    // that never ran; the six records rule that out.
    EXPECT_EQ(ReadRuns(log).size(), 6u);
}

// A block is the program's whole environment: what it holds reaches the program as it is written,
// over our value, and what it leaves out does not reach it at all. The program is still found by
// our PATH.
TEST_F(ProcessTest, AnEnvironmentBlockIsTheProgramsWholeEnvironment)
{
    // The form ${NAME-unset} gives "unset" only for a variable that does not exist, so an empty
    // value would be told apart from a missing one.
    WriteTool(dir / "tool", log,
              "printf '%s|%s\\n' \"${SONVALE_TEST_MARK-unset}\" \"${SONVALE_ONLY_OURS-unset}\" >> '" + dir / "seen" +
                  "'");
    const std::string path = getenv("PATH");
    // Each entry ends in a zero byte and one more ends the block. The zeros are appended as single
    // characters, since a string literal would stop at them. The value "a=b c" shows that only the
    // first equals sign separates name from value.
    const std::string block = "PATH=" + path + '\0' + "SONVALE_TEST_MARK=a=b c" + '\0' + '\0';
    setenv("SONVALE_TEST_MARK", "ours", 1);
    setenv("SONVALE_ONLY_OURS", "ours", 1);
    // Only our own PATH gets the test folder; the block keeps the earlier one. A bare "tool" can
    // thus be found through ours alone.
    setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
    for (const DWORD flags : NewConsoles)
        EXPECT_TRUE(Run(dir / "tool", flags, block.c_str()));
    // The literal holds two zero bytes, its own and the terminator, which make a block without
    // entries.
    EXPECT_TRUE(Run("tool", CREATE_NEW_CONSOLE, "\0"));
    setenv("PATH", path.c_str(), 1);
    unsetenv("SONVALE_ONLY_OURS");

    // The first two lines come from the two ways of starting with the block, the third from the
    // empty block, where even the mark is unset.
    EXPECT_EQ(ReadFile(dir / "seen"), "a=b c|unset\na=b c|unset\nunset|unset\n");
    EXPECT_EQ(ReadRuns(log).size(), 3u);
}

TEST_F(ProcessTest, WithoutANewConsoleTheProgramStaysInOurSession)
{
    WriteTool(dir / "tool", log);
    // Without CREATE_NEW_CONSOLE no session is made, so the tool reports the one this process is
    // in.
    ASSERT_TRUE(Run(dir / "tool", 0));
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].session, std::to_string(getsid(0)));
}

TEST_F(ProcessTest, ABareNameIsLookedUpInTheCurrentFolderThenInPath)
{
    // Each copy writes to a log of its own, which tells the two programs named "tool" apart.
    WriteTool(dir / "here/tool", dir / "here.log");
    WriteTool(dir / "bin/tool", dir / "bin.log");
    WriteTool(dir / "bin/other", dir / "other.log");
    const std::string savedPath = getenv("PATH");
    // The first entry does not exist; the search has to pass over it and go on to bin.
    setenv("PATH", ("/nowhere:" + dir / "bin" + ":" + savedPath).c_str(), 1);
    ASSERT_TRUE(SetCurrentDirectoryA((dir / "here").c_str()));
    // The results are kept and checked only after PATH has been put back.
    const bool startedTool = Run("tool");
    const bool startedOther = Run("other");
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_TRUE(startedTool && startedOther);
    EXPECT_EQ(ReadRuns(dir / "here.log").size(), 1u);
    EXPECT_EQ(ReadRuns(dir / "bin.log").size(), 0u);
    EXPECT_EQ(ReadRuns(dir / "other.log").size(), 1u);
}

TEST_F(ProcessTest, AnUnquotedProgramIsNeverTriedWordByWord)
{
    WriteTool(dir / "my tools/tool", log);
    // The program name ends at the first blank, so ".../my" is looked for and not found. Adding
    // the next word would give the tool's real path, and the empty log shows that this was not
    // tried.
    EXPECT_FALSE(Run(dir / "my tools/tool"));
    EXPECT_EQ(GetLastError(), 2u);
    EXPECT_TRUE(ReadRuns(log).empty());
}

TEST_F(ProcessTest, NoShellReadsTheArguments)
{
    WriteTool(dir / "tool", log);
    // A shell that read the line would create pwned and out in the current folder, which is where
    // the checks below look.
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    // The tab separates arguments just as a space does, so "$(touch" and "pwned)" arrive as two.
    ASSERT_TRUE(Run(dir / "tool" + " $(touch\tpwned) `touch pwned` ;touch pwned * >out"));
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments,
              (std::vector<std::string>{"$(touch", "pwned)", "`touch", "pwned`", ";touch", "pwned", "*", ">out"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// A program that cannot be started, and the error code that the failed start must leave behind.
struct FailureCase {
    const char* name;
    const char* program; // below the test folder
    DWORD code;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class StartFailureTest : public ProcessTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, GivesTheSystemCode)
{
    dir.WriteFile("text file", "just text\n");
    dir.WriteFile("no run bit", "#!/bin/sh\ntouch ran\n");
    // Starts with the four bytes that mark an ELF file but has no valid header after them, so the
    // kernel refuses to run it.
    dir.WriteFile("not a program", "\177ELF garbage");
    ::chmod((dir / "not a program").c_str(), 0755);
    ::chmod((dir / "text file").c_str(), 0755);
    dir.MakeDir("a folder");
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    // Both ways of starting must report the same code, though a tied program is started
    // differently.
    for (const DWORD flags : NewConsoles) {
        EXPECT_FALSE(Run(QuoteArgument(dir / GetParam().program), flags));
        EXPECT_EQ(GetLastError(), GetParam().code) << "flags " << flags;
    }
    // This file would appear if the script without the run bit were handed to a shell after all.
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

// A missing file gives 2, but a path that leads through a file gives 3. A folder counts as refused
// access, like a file without the run bit. Text without a #! line gives 193 because no shell is
// tried in its place.
INSTANTIATE_TEST_SUITE_P(Programs, StartFailureTest,
                         testing::Values(FailureCase{"Missing", "missing", 2},
                                         FailureCase{"BelowAFile", "text file/prog", 3},
                                         FailureCase{"NoRunBit", "no run bit", 5},
                                         FailureCase{"AFolder", "a folder", 5},
                                         FailureCase{"TextWithoutInterpreter", "text file", 193},
                                         FailureCase{"NotAProgram", "not a program", 193}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProcessTest, AnEmptyCommandLineStartsNothing)
{
    EXPECT_FALSE(Run(""));
    EXPECT_EQ(GetLastError(), 2u);
}

TEST_F(ProcessTest, AFolderChangeFailureGivesTheSystemCode)
{
    dir.WriteFile("file", "");
    EXPECT_FALSE(SetCurrentDirectoryA((dir / "missing").c_str()));
    EXPECT_EQ(GetLastError(), 2u);
    // The path exists but is not a folder, which gives 3 and not the 2 of a missing one.
    EXPECT_FALSE(SetCurrentDirectoryA((dir / "file").c_str()));
    EXPECT_EQ(GetLastError(), 3u);
}

TEST_F(ProcessTest, AWaitWithATimeLimitEndsOnTimeOrWhenTheProgramEnds)
{
    // The sleep keeps the program alive for the first wait, which returns at once; the ten seconds
    // of the second are only an upper bound.
    WriteTool(dir / "slow", log, "sleep 0.3");
    std::string commandLine = dir / "slow";
    STARTUPINFOA startup{sizeof(STARTUPINFOA), STARTF_USESHOWWINDOW, SW_SHOWNORMAL};
    PROCESS_INFORMATION process;
    ASSERT_TRUE(
        CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, false, 0, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10'000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0) << "stays signalled";
    // The thread handle cannot be waited on, but it still has to be closed, and closing it
    // succeeds.
    EXPECT_EQ(WaitForSingleObject(process.hThread, 0), WAIT_FAILED);
    EXPECT_TRUE(CloseHandle(process.hThread));
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_FALSE(CloseHandle(nullptr));
}

// A program tied to its parent hears TERM as soon as the parent has gone, by whatever end; one
// that is not tied runs on.
TEST_F(ProcessTest, OnlyAProgramStartedToEndWithItsParentIsAskedToEndWhenTheParentEnds)
{
    // On TERM a tool creates its ".asked" file and exits. A shell runs a trap only after the
    // current command ends, hence many short sleeps and not one long one. Left alone, the loop
    // ends after 400 rounds of 0.05 seconds, about 20 seconds.
    for (const std::string name : {"tied", "free"})
        WriteTool(dir / name, log,
                  "trap \": > '" + dir / name +
                      ".asked'; exit\" TERM; i=0; while [ $i -lt 400 ]; do sleep 0.05; "
                      "i=$((i+1)); done");
    // A separate process plays the parent, so that its end can be watched from here. It waits
    // until both tools have logged their start, so neither is missed because the parent left too
    // early.
    const pid_t parent = StartChild([&] {
        std::string tied = dir / "tied", free = dir / "free";
        STARTUPINFOA startup{sizeof(STARTUPINFOA), STARTF_USESHOWWINDOW, SW_SHOWNORMAL};
        PROCESS_INFORMATION process;
        return CreateProcessA(nullptr, tied.data(), nullptr, nullptr, false,
                              CREATE_NEW_CONSOLE | CREATE_ENDS_WITH_PARENT, nullptr, nullptr, &startup, &process) &&
               CreateProcessA(nullptr, free.data(), nullptr, nullptr, false, CREATE_NEW_CONSOLE, nullptr, nullptr,
                              &startup, &process) &&
               AwaitRuns(log, 2).size() == 2;
    });
    ASSERT_TRUE(ChildPassed(parent));

    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dir / "tied.asked"); }, std::chrono::seconds(10),
                           "the tied program to hear TERM"));
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 2u);
    // The two tools may log in either order, so the free one is recognized by its path.
    const std::string free = runs[0].program == dir / "free" ? runs[0].pid : runs[1].pid;
    EXPECT_TRUE(std::filesystem::exists("/proc/" + free)) << "the free program runs on";
    EXPECT_FALSE(std::filesystem::exists(dir / "free.asked"));
    ::kill(std::stoi(free), SIGKILL);
}

// Set before the handler is installed, since the handler reads it. A program still on our memory
// sees the same value here, but getpid() gives its own ID, and that difference is what gets
// marked.
pid_t handlerOwner;
int foreignRuns; // a pipe's end

// Marks a run of this handler in any process but its owner's.
void MarkForeignRun(int)
{
    if (getpid() == handlerOwner)
        return;
    // write() may be called from a signal handler. The result does not matter: the pipe does not
    // block, and a single mark is enough to fail the test.
    [[maybe_unused]] const ssize_t ignored = ::write(foreignRuns, "!", 1);
}

// A program tied to its parent runs on the parent's memory until its exec, where a handler of ours
// would run on our data: a signal that reaches it first must find the handler gone. Here a thread
// keeps signalling the process group the program starts in, until its new session, while it is
// started 200 times; and our handler and mask are ours still after.
TEST_F(ProcessTest, OurSignalHandlerNeverRunsInAProgramTiedToUs)
{
    // Runs in a child process, because the handler, the new process group and the flood of signals
    // must not touch the test program itself.
    EXPECT_TRUE(PassesInChild([] {
        int marks[2];
        // The group of its own confines kill(0, ...) to this process and what it starts.
        // O_NONBLOCK lets the read at the end return at once when there is no mark.
        if (::setpgid(0, 0) != 0 || ::pipe2(marks, O_NONBLOCK | O_CLOEXEC) != 0)
            return false;
        handlerOwner = getpid();
        foreignRuns = marks[1];
        struct sigaction ours = {}, seen = {};
        ours.sa_handler = MarkForeignRun;
        // Our own handler interrupts this process all the time; SA_RESTART has interrupted system
        // calls resumed where the system allows it.
        ours.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &ours, nullptr);
        sigset_t maskBefore, maskAfter;
        // Without a new set the call changes nothing and only reads the current mask.
        pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);

        std::atomic<bool> starting = true;
        std::thread signaller([&] {
            while (starting)
                ::kill(0, SIGUSR1);
        });
        bool started = true;
        for (int i = 0; i < 200 && started; ++i)
            started = Run("/bin/true", CREATE_NEW_CONSOLE | CREATE_ENDS_WITH_PARENT);
        starting = false;
        // Joined before the checks, so no further signals are sent while they run, and because
        // destroying a thread that is still joinable ends the process.
        signaller.join();

        sigaction(SIGUSR1, nullptr, &seen);
        pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
        char mark;
        // An empty pipe makes read() return -1, so 1 means that the handler ran in another
        // process.
        const bool ranElsewhere = ::read(marks[0], &mark, 1) == 1;
        const bool stillOurs = seen.sa_handler == MarkForeignRun;
        bool maskKept = true;
        // Signal sets have no portable comparison, so the masks are compared signal by signal,
        // from 1 to NSIG - 1.
        for (int signal = 1; signal < NSIG; ++signal)
            maskKept = maskKept && sigismember(&maskBefore, signal) == sigismember(&maskAfter, signal);
        if (!started || ranElsewhere || !stillOurs || !maskKept)
            std::fprintf(stderr, "all started: %d, ran in a program: %d, handler still ours: %d, mask kept: %d\n",
                         started, ranElsewhere, stillOurs, maskKept);
        return started && !ranElsewhere && stillOurs && maskKept;
    }));
}

// The zombies among this process's children.
int Zombies()
{
    int zombies = 0;
    const std::string parent = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string pid, name, state, ppid;
        // Entries that are not processes, and processes that have just gone, fail to open or read
        // and are passed over. The fields are split at blanks, which fits the tools started here,
        // whose names have none.
        if (stat >> pid >> name >> state >> ppid && ppid == parent && state == "Z")
            ++zombies;
    }
    closedir(proc);
    return zombies;
}

// 200 programs that end at once, and one that ends after every start has returned.
TEST_F(ProcessTest, ProgramsThatAreNotWaitedForLeaveNoZombies)
{
    // Writes no record, so the log holds the slow tool's run alone and at(0) below finds it.
    dir.WriteFile("quick", "#!/bin/sh\n");
    ::chmod((dir / "quick").c_str(), 0755);
    WriteTool(dir / "slow", log, "sleep 0.3; : > '" + dir / "ended" + "'");
    // Counts to 200 inclusive: rounds 0 to 199 start the quick program, and round 200 the slow
    // one.
    for (int i = 0; i <= 200; ++i) {
        std::string commandLine = dir / (i == 200 ? "slow" : "quick");
        STARTUPINFOA startup{sizeof(STARTUPINFOA), STARTF_USESHOWWINDOW, SW_SHOWNORMAL};
        PROCESS_INFORMATION process;
        ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, false, CREATE_NEW_CONSOLE, nullptr,
                                   nullptr, &startup, &process));
        // The handles are closed without a wait, so the caller never collects the exit status and
        // something else has to.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(dir / "ended"); }, std::chrono::seconds(10),
                           "the slow program to end"));
    // A zombie keeps its folder in /proc until it is reaped, so the folder's disappearance proves
    // more than the end of the program. No later start follows that could have done the reaping.
    const std::string slow = "/proc/" + ReadRuns(log).at(0).pid;
    EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists(slow); }, std::chrono::seconds(10),
                           "the last one to be reaped too"));
    EXPECT_TRUE(Eventually([] { return Zombies() == 0; }, std::chrono::seconds(10), "no zombies"))
        << Zombies() << " zombies";
}

} // namespace
