// The program ended while Encode waits for the real encoder: asked to end (TERM), it cancels the
// encoder, waits for it and ends without another word; killed, it leaves the encoder to hear of
// it at once and cancel. Either way no output and no encoder is left.

#include "tests/support/ChildProcess.h"
#include "tests/support/SonvaleFixture.h"
#include "tests/tools/Sound.h"

#include <sndfile.h>

#include <csignal>
#include <fstream>
#include <memory>

namespace {

const std::string ToolsFolder = std::filesystem::canonical(SONVALE_TOOLS_DIR).string() + "/";

// The first child of parent that runs the program named, or 0.
pid_t ChildRunning(pid_t parent, const std::string& name)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, comm, state, ppid;
        if (stat >> pid >> comm >> state >> ppid && ppid == std::to_string(parent) && comm == "(" + name + ")")
            return std::stoi(pid);
    }
    return 0;
}

bool Holds(pid_t process, const std::string& path)
{
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        if (std::filesystem::read_symlink(fd.path(), error) == path)
            return true;
    }
    return false;
}

// Gone, or a zombie that nobody has reaped yet: it runs no more.
bool Ended(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string pid, comm, state;
    return !(stat >> pid >> comm >> state) || state == "Z";
}

class ProgramEndDuringEncodeTest : public SonvaleTest {
protected:
    // One long input for every case, written once: on one thread it takes seconds to encode.
    static void SetUpTestSuite()
    {
        sounds = std::make_unique<TempDir>();
        WriteTone(*sounds / "long.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 180});
    }
    static void TearDownTestSuite() { sounds.reset(); }

    void SetUp() override
    {
        SonvaleTest::SetUp();
        unsetenv("DISPLAY"); // the encoder's progress window stays off the developer's display
        unsetenv("WAYLAND_DISPLAY");
        Store("locenc", ToolsFolder);
        Store("encdir", encoded.path() + "/");
    }

    // An encoder left running by a failed case is not left to finish its output.
    void TearDown() override
    {
        if (encoder && !Ended(encoder))
            ::kill(encoder, SIGKILL);
        SonvaleTest::TearDown();
    }

    // The program, in a child process, presses Encode on the long input; once Encode has come
    // back it writes the texts of its message boxes to a file. Gives the program once its
    // encoder has opened the input.
    pid_t StartEncoding()
    {
        program = StartChild([&] {
            Start();
            Form1->TabSet1->ClickTab(2);
            Form1->ListBox1->items().Add(*sounds / "long.wav");
            Form1->encode->setEnabled(true);
            Form3->Edit1->setText("-hq -mt 1");
            Form1->encode->Click();
            std::string texts;
            for (const TMessageBoxRecord& box : MessageBoxes())
                texts += box.text + "\n";
            WriteFileOver(returned, texts);
            return true;
        });
        const auto opened = [&] {
            encoder = ChildRunning(program, "l3enc.exe");
            return encoder && Holds(encoder, *sounds / "long.wav");
        };
        Eventually(opened, std::chrono::seconds(20), "the encoder to open its input");
        return encoder;
    }

    static std::unique_ptr<TempDir> sounds;
    TempDir encoded;
    TempDir reports;
    const std::string returned = reports / "returned";
    pid_t program = 0;
    pid_t encoder = 0;
};

std::unique_ptr<TempDir> ProgramEndDuringEncodeTest::sounds;

TEST_F(ProgramEndDuringEncodeTest, TermCancelsTheEncoderThenEndsTheProgramWithoutAMessage)
{
    ASSERT_NE(StartEncoding(), 0);
    ASSERT_EQ(::kill(program, SIGTERM), 0);

    const int status = WaitForChild(program, std::chrono::seconds(20));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(encoder))) << "the program reaped its encoder";
    EXPECT_FALSE(std::filesystem::exists(returned)) << "Encode came back and showed: " << ReadFile(returned);
    EXPECT_TRUE(FolderNames(encoded.path()).empty()) << "no output";
}

TEST_F(ProgramEndDuringEncodeTest, KillLeavesTheEncoderToCancelAtOnce)
{
    ASSERT_NE(StartEncoding(), 0);
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    const int status = WaitForChild(program, std::chrono::seconds(20));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    EXPECT_TRUE(Eventually([&] { return Ended(encoder); }, std::chrono::seconds(5), "the encoder to end"));
    EXPECT_TRUE(FolderNames(encoded.path()).empty()) << "no output";
}

} // namespace
