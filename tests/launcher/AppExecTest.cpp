// TAppExec: its ownership, its properties and their rules, the command line it builds, waiting, and the
// exceptions and texts of failed starts.

#include "components/appexec/AppExec.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolScript.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

// Drives a TAppExec against small shell scripts written into a temporary folder and checks what it
// ran and what it reports. A script appends its program, arguments, folder and process id to a
// log, so a test sets the properties, calls Execute and then reads the log beside ErrNo,
// ErrorText, ExitCode or the exception raised. Most starts that are checked through the log are
// waited for, since otherwise it could be read too early. Execute can change the folder of the
// whole test process, so the fixture puts it back. The end-request tests run Execute in a child
// process, because a signal sent there is expected to end it.
class AppExecTest : public testing::Test {
protected:
    // Execute leaves the process in ExePath, so without this pair the next test would start in a
    // folder that belongs to an earlier one.
    void SetUp() override { saved_ = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(saved_); }

    void SetOnlyParameter(const std::string& parameter)
    {
        if (AppExec1.ExeParams().count() > 0)
            AppExec1.ExeParams().Delete(0);
        AppExec1.ExeParams().Add(parameter);
    }

    // Declared before log, and initialised first for that reason: log is a path built from it.
    TempDir dir;
    const std::string log = dir / "log";
    // It has no owner, so the fixture alone frees it.
    TAppExec AppExec1{nullptr};

private:
    std::filesystem::path saved_;
};

TEST_F(AppExecTest, StartsWithTheDesignedValues)
{
    EXPECT_TRUE(AppExec1.ChangeDir());
    // -1 means that no result is recorded yet; it stays so after a start without Wait and after a
    // failed folder change.
    EXPECT_EQ(AppExec1.ErrNo(), -1);
    EXPECT_EQ(AppExec1.ExeName(), "");
    EXPECT_EQ(AppExec1.ExeParams().count(), 0);
    EXPECT_EQ(AppExec1.ExePath(), "");
    EXPECT_FALSE(AppExec1.Wait());
    EXPECT_EQ(AppExec1.WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(AppExec1.ShowCommand(), 1);
    EXPECT_EQ(AppExec1.ErrorText(), "Pas d'exécution");
}

// The path is written twice, first before and then written, and stored is what ExePath must read
// after the second write.
struct PathCase {
    const char* name;
    const char* before;
    const char* written;
    const char* stored;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class PathRuleTest : public AppExecTest, public testing::WithParamInterface<PathCase> {};

TEST_P(PathRuleTest, DropsOneTrailingSeparatorExceptFromTheRoot)
{
    // The first write gives the second something to replace: an empty path must clear a stored
    // folder, and a path equal to the stored one must leave it as it is.
    AppExec1.setExePath(GetParam().before);
    AppExec1.setExePath(GetParam().written);
    EXPECT_EQ(AppExec1.ExePath(), GetParam().stored);
}

// Only one separator goes: "/opt/tools//" is stored as "/opt/tools/", while "/" stays whole
// because dropping its only character would leave an empty path.
INSTANTIATE_TEST_SUITE_P(Paths, PathRuleTest,
                         testing::Values(PathCase{"TrailingSeparator", "", "/opt/tools/", "/opt/tools"},
                                         PathCase{"NoTrailingSeparator", "", "/opt/tools", "/opt/tools"},
                                         PathCase{"TwoTrailingSeparatorsKeepOne", "", "/opt/tools//", "/opt/tools/"},
                                         PathCase{"Root", "", "/", "/"},
                                         PathCase{"EmptyAfterAFolder", "/opt/tools/", "", ""},
                                         PathCase{"RelativeFolder", "", "tools/", "tools"},
                                         PathCase{"SameAsStoredIsKept", "/opt/tools/", "/opt/tools", "/opt/tools"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AppExecTest, TheWindowStateSetsTheShowCommand)
{
    // The object starts as wsNormal with 1, so the table begins with another state, returns to
    // wsNormal from wsMaximized, and ends by writing wsMinimized twice to show that a repeated
    // write keeps 2.
    const std::pair<TWindowState, int> table[] = {{TWindowState::wsMinimized, 2},
                                                  {TWindowState::wsMaximized, 3},
                                                  {TWindowState::wsNormal, 1},
                                                  {TWindowState::wsMinimized, 2},
                                                  {TWindowState::wsMinimized, 2}};
    for (const auto& [state, show] : table) {
        AppExec1.setWindowState(state);
        EXPECT_EQ(AppExec1.WindowState(), state);
        EXPECT_EQ(AppExec1.ShowCommand(), show);
    }
}

TEST_F(AppExecTest, WritingTheParametersCopiesThem)
{
    TStringList given;
    given.Add("a");
    given.Add("b c");
    // This entry must be gone after the write; if the lists were joined, the count would be 3.
    AppExec1.ExeParams().Add("old");
    AppExec1.setExeParams(given);
    // Changes the source after the write: a shared list would now hold one entry, "b c", instead
    // of two.
    given.Delete(0);
    ASSERT_EQ(AppExec1.ExeParams().count(), 2);
    EXPECT_EQ(AppExec1.ExeParams()[0], "a");
    EXPECT_EQ(AppExec1.ExeParams()[1], "b c");
}

// Records its own end, so a test sees when its owner frees it.
class WatchedAppExec : public TAppExec {
public:
    // The flag is kept by reference and written in the destructor, so it has to outlive the
    // object.
    WatchedAppExec(TComponent* Owner, bool& freed) : TAppExec(Owner), freed_(freed) {}
    ~WatchedAppExec() override { freed_ = true; }

private:
    bool& freed_;
};

// The sanitizer run sees the parameter list leak or freed twice.
TEST(AppExecOwnershipTest, IsFreedWithItsOwnerAndItsParameterListWithIt)
{
    bool freed = false;
    auto* owner = new TComponent(nullptr);
    auto* appExec = new WatchedAppExec(owner, freed);
    appExec->ExeParams().Add(std::string(100, 'p'));
    EXPECT_EQ(appExec->owner(), owner);
    delete owner;
    EXPECT_TRUE(freed);
}

TEST(AppExecOwnershipTest, FreedBeforeItsOwnerItLeavesTheOwner)
{
    // Both flags stand outside the block because the owner's destructor, at the block's end, still
    // writes the second one.
    bool firstFreed = false;
    bool secondFreed = false;
    {
        TComponent owner(nullptr);
        auto* first = new WatchedAppExec(&owner, firstFreed);
        new WatchedAppExec(&owner, secondFreed);
        // The owner must forget the first object here, or it would free it again when the block
        // ends.
        delete first;
        EXPECT_TRUE(firstFreed);
        EXPECT_FALSE(secondFreed);
    }
    EXPECT_TRUE(secondFreed);
}

// Each parameter follows a blank, as given: they are meant to be several arguments. The
// program name holding a blank is quoted, and no length cut applies.
TEST_F(AppExecTest, TheCommandLineIsTheQuotedProgramAndEachParameterAfterABlank)
{
    // The blank in the folder name is what makes the quotes necessary: unquoted, the program would
    // be read as ending at "my".
    const std::string tool = dir / "my tools/prog.exe";
    WriteTool(tool, log);
    AppExec1.setExeName(tool);
    AppExec1.ExeParams().Add("a");
    // Parameters are not quoted, so "b c" arrives as two arguments, and the empty one below adds
    // only a blank and vanishes. Four parameters thus give the four arguments a, b, c and the 300
    // x.
    AppExec1.ExeParams().Add("b c");
    AppExec1.ExeParams().Add("");
    AppExec1.ExeParams().Add(std::string(300, 'x'));
    AppExec1.setWait(true);
    AppExec1.Execute();
    const auto runs = ReadRuns(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, tool);
    EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{"a", "b", "c", std::string(300, 'x')}));
}

TEST_F(AppExecTest, WaitBlocksUntilTheProgramEndsAndSetsErrNoToZero)
{
    // The file appears only after 0.3 s, so finding it right after Execute shows that the call
    // blocked.
    WriteTool(dir / "tools/slow", log, "sleep 0.3; : > '" + dir / "ended" + "'");
    AppExec1.setExeName(dir / "tools/slow");
    AppExec1.setExePath(dir / "tools/");
    AppExec1.setWait(true);
    AppExec1.Execute();
    EXPECT_TRUE(std::filesystem::exists(dir / "ended"));
    EXPECT_EQ(AppExec1.ErrNo(), 0);
    EXPECT_EQ(std::filesystem::current_path(), dir / "tools") << "the folder change outlives the call";
    EXPECT_EQ(ReadRuns(log).at(0).folder, dir / "tools");
}

TEST_F(AppExecTest, WithoutWaitExecuteReturnsWhileTheProgramRuns)
{
    const std::string release = dir / "release";
    const std::string ended = dir / "ended";
    // The script ends once the release file exists, or after 1000 rounds of 0.01 s, so a failed
    // test does not leave it running for good.
    WriteTool(dir / "blocked", log,
              "i=0; while [ ! -e '" + release + "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done; : > '" +
                  ended + "'");
    AppExec1.setExeName(dir / "blocked");
    AppExec1.setChangeDir(false);
    AppExec1.Execute();
    // The script cannot have ended normally yet, as the release file is written only below.
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_EQ(AppExec1.ErrNo(), -1);
    WriteFileOver(release, "");
    // Waiting for the end also keeps the temporary folder in place while the script still uses it.
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(ended); }, std::chrono::seconds(10),
                           "the released program to end"));
}

TEST_F(AppExecTest, ChangeDirWithAnEmptyPathLeavesTheFolderAlone)
{
    WriteTool(dir / "tool", log);
    // ChangeDir is on by default, so only the empty ExePath keeps the process in this folder.
    std::filesystem::current_path(dir.MakeDir("here"));
    AppExec1.setExeName(dir / "tool");
    AppExec1.setWait(true);
    AppExec1.Execute();
    EXPECT_EQ(ReadRuns(log).at(0).folder, dir / "here");
}

TEST_F(AppExecTest, AMissingFolderRaisesChDirAndStartsNothing)
{
    WriteTool(dir / "tool", log);
    // The folder change comes before the start, so its failure must leave the folder, ErrNo and
    // the log as they were.
    const auto before = std::filesystem::current_path();
    AppExec1.setExeName(dir / "tool");
    AppExec1.setExePath(dir / "missing/");
    try {
        AppExec1.Execute();
        FAIL() << "no exception";
    } catch (const EAppExecChDir& E) {
        EXPECT_EQ(E.Message(), "File not found");
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(AppExec1.ErrNo(), -1);
    EXPECT_TRUE(ReadRuns(log).empty());
}

struct StartFailureCase {
    const char* name;
    const char* program; // below the test folder; "" for a bare name that is nowhere
    int errNo;
    const char* message;
};

void PrintTo(const StartFailureCase& c, std::ostream* out) { *out << c.name; }

class AppExecStartFailureTest : public AppExecTest, public testing::WithParamInterface<StartFailureCase> {};

// Honest launch errors: what the table does not name, or names as success, carries its code.
TEST_P(AppExecStartFailureTest, RaisesWinExecWithTheTextForTheCode)
{
    // Gets the run bit but has no "#!" line, so the system finds it yet cannot run it: code 193.
    // As a regular file it also serves the case of a path that goes on below a file, code 3.
    dir.WriteFile("tools/text", "just text\n");
    ::chmod((dir / "tools/text").c_str(), 0755);
    dir.WriteFile("tools/no run bit", "#!/bin/sh\n");
    // An empty program stands for a bare name without a folder, which is looked up on the search
    // path.
    AppExec1.setExeName(std::string(GetParam().program).empty() ? "sonvale-nowhere.exe" : dir / GetParam().program);
    AppExec1.setExePath(dir / "tools/");
    try {
        AppExec1.Execute();
        FAIL() << "no exception";
    } catch (const EAppExecWinExec& E) {
        EXPECT_EQ(E.Message(), GetParam().message);
    }
    EXPECT_EQ(AppExec1.ErrNo(), GetParam().errNo);
}

// Codes 2, 3 and 5 have a text of their own in the table; 193 and 123 do not, so their message
// carries the number.
INSTANTIATE_TEST_SUITE_P(
    Programs, AppExecStartFailureTest,
    testing::Values(StartFailureCase{"Missing", "tools/missing.exe", 2, "Fichier non trouvé"},
                    StartFailureCase{"NowhereOnThePath", "", 2, "Fichier non trouvé"},
                    StartFailureCase{"BelowAFile", "tools/text/prog", 3, "Chemin non trouvé"},
                    StartFailureCase{"NoRunBit", "tools/no run bit", 5,
                                     "Tentative de liaison dynamique à une tâche, ou erreur de partage, ou erreur "
                                     "de protection réseau"},
                    StartFailureCase{"NotAProgram", "tools/text", 193, "Échec du démarrage (erreur système 193)"},
                    StartFailureCase{"BlankAndQuoteInTheName", "my \"tools\"/prog", 123,
                                     "Échec du démarrage (erreur système 123)"}),
    [](const auto& info) { return info.param.name; });

// ErrorText keeps its table (206 reads as success there); the start's message names the code.
TEST_F(AppExecTest, ErrorTextKeepsItsTableWhileTheMessageNamesTheCode)
{
    WriteTool(dir / "tool", log);
    AppExec1.setExeName(dir / "tool");
    AppExec1.setWait(true);
    AppExec1.Execute();
    // After a waited run ErrNo is 0, and the table reads 0 as a start code with this text,
    // although the run went well.
    EXPECT_EQ(AppExec1.ErrorText(),
              "Système dépassé en capacité mémoire, exécutable corrompu, ou réallocations invalides");

    // 4 << 20 is 4194304 characters in one argument, while Linux takes 128 KiB for one with 4 KiB
    // pages.
    AppExec1.ExeParams().Add(std::string(4 << 20, 'x')); // more than the system takes
    try {
        AppExec1.Execute();
        FAIL() << "no exception";
    } catch (const EAppExec& E) {
        EXPECT_EQ(E.Message(), "Échec du démarrage (erreur système 206)");
    }
    EXPECT_EQ(AppExec1.ErrNo(), 206);
    EXPECT_EQ(AppExec1.ErrorText(), "Pas d'erreur");
}

// An exit status is expected unchanged, while an end by signal is expected as the value
// ExitCodeOfSignal gives.
struct ExitCase {
    const char* name;
    const char* then; // shell text the tool ends with
    DWORD exitCode;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class AppExecExitCodeTest : public AppExecTest, public testing::WithParamInterface<ExitCase> {};

// A failed encode is not a success: a waited run's exit code is kept, a signal's as its own kind.
TEST_P(AppExecExitCodeTest, AWaitedRunKeepsItsExitCode)
{
    WriteTool(dir / "tool", log, GetParam().then);
    AppExec1.setExeName(dir / "tool");
    AppExec1.setChangeDir(false);
    EXPECT_EQ(AppExec1.ExitCode(), STILL_ACTIVE) << "before any run";
    AppExec1.setWait(true);
    AppExec1.Execute();
    EXPECT_EQ(AppExec1.ExitCode(), GetParam().exitCode);
    EXPECT_EQ(AppExec1.ErrNo(), 0);

    // Ends with status 1, which differs from the statuses 0, 7 and 255 kept from the waited run.
    AppExec1.setExeName("/bin/false");
    AppExec1.setWait(false);
    AppExec1.Execute();
    EXPECT_EQ(AppExec1.ExitCode(), GetParam().exitCode) << "a run not waited for changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Runs, AppExecExitCodeTest,
                         testing::Values(ExitCase{"Success", "exit 0", 0}, ExitCase{"Status7", "exit 7", 7},
                                         ExitCase{"Status255", "exit 255", 255},
                                         ExitCase{"Killed", "kill -KILL $$", ExitCodeOfSignal(SIGKILL)},
                                         ExitCase{"Terminated", "kill -TERM $$", ExitCodeOfSignal(SIGTERM)}),
                         [](const auto& info) { return info.param.name; });

class AppExecRefusedNameTest : public AppExecTest, public testing::WithParamInterface<const char*> {};

// Quoting: a program name holding a quote cannot be written as the first token, so it is refused
// before anything runs: no folder change, and no program named by a part of it starts.
TEST_P(AppExecRefusedNameTest, IsRefusedBeforeAnythingRuns)
{
    WriteTool(dir / "decoy", log);
    // Puts the decoy's full path where the @ stands: "@" x becomes the quoted path followed by x,
    // which read as a command line would name the decoy.
    const std::string name = std::string(GetParam()).replace(std::string(GetParam()).find('@'), 1, dir / "decoy");
    const auto before = std::filesystem::current_path();
    AppExec1.setExeName(name);
    // This folder exists, so changing to it would succeed; an unchanged folder therefore shows
    // that the refusal came first.
    AppExec1.setExePath(dir.MakeDir("tools"));
    // With Wait on, a decoy that did start would have written its log before the check below.
    AppExec1.setWait(true);
    try {
        AppExec1.Execute();
        FAIL() << "no exception";
    } catch (const EAppExecWinExec& E) {
        EXPECT_EQ(E.Message(), "Échec du démarrage (erreur système 123)");
    }
    EXPECT_EQ(AppExec1.ErrNo(), 123);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(ReadRuns(log).empty());
}

// @ stands for the decoy's path.
INSTANTIATE_TEST_SUITE_P(Names, AppExecRefusedNameTest,
                         testing::Values("\"@\" x", "\"@", "@\"", "@\" x", "\"@ x\""),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// This test process's child is the program: it runs the tool with a waited Execute and marks a
// return from it by a file that holds the exit code. The tool marks when it has set its traps.
class AppExecEndRequestTest : public AppExecTest {
protected:
    pid_t StartProgram(
        const std::string& tool, const std::function<void()>& before = [] {})
    {
        WriteTool(dir / "tool", log, tool);
        // The function runs in the child, so what before does to signal handling does not touch
        // the test process.
        const pid_t program = StartChild([&] {
            before();
            AppExec1.setExeName(dir / "tool");
            AppExec1.setWait(true);
            AppExec1.Execute();
            // Reached only if Execute returns, so a missing file means that the program ended
            // inside the call.
            WriteFileOver(returned, std::to_string(AppExec1.ExitCode()));
            return true;
        });
        // A signal sent earlier could arrive before the tool has set its traps, or before it runs
        // at all.
        Eventually([&] { return std::filesystem::exists(ready); }, std::chrono::seconds(10), "the tool to be ready");
        return program;
    }

    // Shell text: marks readiness, then runs about 20 s unless a signal ends it.
    std::string Traps(const std::string& traps) const
    {
        // The sleeps are short because a shell runs a trap only after the current command ends;
        // 400 rounds of 0.05 s make the 20 s.
        return traps + "; : > '" + ready + "'; i=0; while [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done";
    }

    // An ended process keeps its /proc entry until it is collected, so false means ended and
    // collected. The tool must have logged its run, or at(0) throws.
    bool ToolRuns() const { return std::filesystem::exists("/proc/" + ReadRuns(log).at(0).pid); }

    const std::string ready = dir / "ready";
    const std::string returned = dir / "returned";
};

struct EndSignalCase {
    const char* name;
    int signal;
};

void PrintTo(const EndSignalCase& c, std::ostream* out) { *out << c.name; }

class AppExecEndSignalTest : public AppExecEndRequestTest, public testing::WithParamInterface<EndSignalCase> {};

// The tool takes half a second to end once it heard the request: the program is not gone before it.
TEST_P(AppExecEndSignalTest, GoesToTheProgramWaitedForWhichEndsFirst)
{
    const int signal = GetParam().signal;
    const std::string heard = dir / "heard";
    // The trap text is in double quotes, so $s is filled in when the trap is set: the one for TERM
    // holds "echo TERM". The sleep comes before the echo, so the file exists only if the tool was
    // given time to finish.
    const pid_t program =
        StartProgram(Traps("for s in TERM INT HUP; do trap \"sleep 0.5; echo $s > '" + heard + "'; exit 1\" $s; done"));
    ASSERT_EQ(::kill(program, signal), 0);

    const int status = WaitForChild(program, std::chrono::seconds(20));
    // The program must die of the signal itself, so that whoever started it sees the true cause
    // and not an ordinary exit status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(ReadFile(heard), std::string(sigabbrev_np(signal)) + "\n");
    EXPECT_FALSE(ToolRuns());
    EXPECT_FALSE(std::filesystem::exists(returned)) << "Execute never returns";
}

INSTANTIATE_TEST_SUITE_P(Signals, AppExecEndSignalTest,
                         testing::Values(EndSignalCase{"Terminate", SIGTERM}, EndSignalCase{"Interrupt", SIGINT},
                                         EndSignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AppExecEndRequestTest, AProgramThatDoesNotEndWhenAskedIsEndedAfterFiveSeconds)
{
    // An empty trap makes the shell ignore TERM, and the sleeps it starts inherit that, so the
    // request alone ends nothing.
    const pid_t program = StartProgram(Traps("trap '' TERM"));
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(program, SIGTERM), 0);

    const int status = WaitForChild(program, std::chrono::seconds(20));
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    // The lower bound leaves half a second of slack below the five seconds; the upper one stays
    // well under the tool's own 20 s, so the tool cannot just have run out.
    EXPECT_GT(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_FALSE(ToolRuns());
}

// As under nohup.
TEST_F(AppExecEndRequestTest, AHangUpThisProgramIgnoresStaysIgnored)
{
    // Had the hang-up been passed on, the trap would end the tool with 3 and the file would hold
    // "3". The half second after readiness leaves time for the signal to arrive while Execute
    // waits.
    const pid_t program =
        StartProgram("trap 'exit 3' HUP; : > '" + ready + "'; sleep 0.5", [] { signal(SIGHUP, SIG_IGN); });
    ASSERT_EQ(::kill(program, SIGHUP), 0);

    const int status = WaitForChild(program, std::chrono::seconds(20));
    // An ordinary exit with 0 shows that Execute returned and the child's function ran to its end.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadFile(returned), "0") << "the tool did not hear it";
}

} // namespace
