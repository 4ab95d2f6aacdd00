// Files handed to the running program from outside, as the desktop hands them: named on its
// command line (as a file manager's "Open with" starts it), and dragged from another program
// onto its list over XDND. What the window then holds is read as a screen reader reads it.

#include "tests/desktop/AtSpi.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/ProgramRun.h"
#include "tests/desktop/XdndDrag.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>

namespace {

const char* const MainTitle = "Olven Sonvale v1.2";

class OutsideFilesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sessionFault_ = session_.Start();
        if (sessionFault_.empty())
            busFault_ = ConnectToAccessibilityBus();
    }
    static void TearDownTestSuite() { session_.Stop(); }

    void SetUp() override
    {
        ASSERT_EQ(sessionFault_, "");
        if (!busFault_.empty())
            GTEST_SKIP() << "no accessibility bus: " << busFault_;
        for (const char* name : {"a.mp3", "z.mp3", "b.mid", "notes.txt"})
            folder.WriteFile(std::string("Music/") + name, "");
    }

    void TearDown() override
    {
        program_.kill();
        program_.waitForFinished(10000);
    }

    // The program started in the music folder with the arguments; its main window once it shows.
    Accessible StartProgram(const std::vector<std::string>& arguments)
    {
        program_.setWorkingDirectory(QString::fromStdString(music));
        ::StartProgram(program_, ProgramPath(), arguments,
                       {"QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "XDG_CONFIG_HOME=" + config,
                        "SONVALE_AUDIO_SINK=fakesink sync=true"});
        application_ = ApplicationOf(pid_t(program_.processId()));
        return FindShowing([this] { return Find(application_, Titled(MainTitle)); }, "the main window");
    }

    static std::function<bool(const Accessible&)> Titled(const std::string& title)
    {
        return [title](const Accessible& object) {
            return (object.role() == ATSPI_ROLE_FRAME || object.role() == ATSPI_ROLE_DIALOG) && object.name() == title;
        };
    }

    static Accessible FindShowing(const std::function<Accessible()>& find, const std::string& what)
    {
        Accessible found;
        Eventually(
            [&] {
                found = find();
                return found && found.has(ATSPI_STATE_SHOWING);
            },
            std::chrono::seconds(20), what + " to show");
        return found;
    }

    static Accessible List(const Accessible& window)
    {
        return Find(window, [](const Accessible& object) {
            // Named by its caption.
            return object.role() == ATSPI_ROLE_LIST && object.name() == "LIST:";
        });
    }

    static std::vector<std::string> Items(const Accessible& list)
    {
        std::vector<std::string> items;
        for (const Accessible& item : list.children())
            items.push_back(item.name());
        return items;
    }

    // The text of the message box the program shows, once it shows.
    std::string MessageText()
    {
        const Accessible label = FindShowing(
            [this] {
                return Find(application_, [](const Accessible& object) {
                    return object.role() == ATSPI_ROLE_LABEL && object.name().starts_with("Not added:");
                });
            },
            "the message");
        return label ? label.name() : "";
    }

    std::string Path(const std::string& name) const { return music + "/" + name; }

    TempDir folder;
    std::string config = folder.MakeDir("config");
    std::string music = folder.MakeDir("Music");

private:
    static DesktopSession session_;
    static std::string sessionFault_;
    static std::string busFault_;
    QProcess program_;
    Accessible application_;
};

DesktopSession OutsideFilesTest::session_;
std::string OutsideFilesTest::sessionFault_;
std::string OutsideFilesTest::busFault_;

// Relative names are the start folder's, though start-up moves the current folder.
TEST_F(OutsideFilesTest, TheCommandLinesFilesAreInTheWindowOnceItShows)
{
    const Accessible window = StartProgram({"b.mid", "notes.txt", Path("gone.wav")});
    ASSERT_TRUE(window);
    EXPECT_EQ(MessageText(), "Not added:\n" + Path("notes.txt") + ": not a file of the kinds *.mid;*.wav;*.avi\n" +
                                 Path("gone.wav") + ": not found");
    const Accessible tab = Find(window, [](const Accessible& object) {
        return object.role() == ATSPI_ROLE_PAGE_TAB && object.name() == "Multi-Media PLAY Mode";
    });
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab.has(ATSPI_STATE_FOCUSED)) << "the window is not in Multi-Media PLAY Mode";
    EXPECT_EQ(Items(List(window)), std::vector<std::string>{Path("b.mid")});
}

TEST_F(OutsideFilesTest, TheListTakesFilesDraggedFromAnotherProgram)
{
    const Accessible window = StartProgram({});
    ASSERT_TRUE(window);
    const Accessible list = List(window);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(list && list.Centre(x, y));

    const XdndOutcome refused = DragAndDrop("https://example.org/a.mp3\r\n", x, y);
    EXPECT_EQ(refused.fault, "");
    EXPECT_FALSE(refused.taken) << "a drag of no local file shows it would be taken";

    // The drop is finished for the source while the message about it shows.
    const XdndOutcome dropped = DragAndDrop(
        "file://" + Path("z.mp3") + "\r\nfile://" + Path("notes.txt") + "\r\nfile://" + Path("a.mp3") + "\r\n", x, y);
    EXPECT_EQ(dropped.fault, "");
    EXPECT_TRUE(dropped.taken && dropped.finished && dropped.accepted);
    EXPECT_EQ(MessageText(), "Not added:\n" + Path("notes.txt") + ": not a file of the kinds *.mp3;*.mmp");
    EXPECT_EQ(Items(list), (std::vector<std::string>{Path("z.mp3"), Path("a.mp3")}));
}

} // namespace
