// What a screen reader finds in every window of the program and its tools, read through AT-SPI
// on a private X server and bus: the window's role, and a name for every input control that
// shows, none of them twice in one window.

#include "tests/desktop/AtSpi.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/ProgramRun.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <sndfile.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace {

// What a person can act on; containers, labels and list items are not among them.
const std::set<AtspiRole> InputRoles = {
    ATSPI_ROLE_PUSH_BUTTON,   ATSPI_ROLE_TOGGLE_BUTTON, ATSPI_ROLE_CHECK_BOX, ATSPI_ROLE_RADIO_BUTTON,
    ATSPI_ROLE_COMBO_BOX,     ATSPI_ROLE_LIST,          ATSPI_ROLE_LIST_BOX,  ATSPI_ROLE_TABLE,
    ATSPI_ROLE_TREE,          ATSPI_ROLE_TREE_TABLE,    ATSPI_ROLE_ENTRY,     ATSPI_ROLE_TEXT,
    ATSPI_ROLE_PASSWORD_TEXT, ATSPI_ROLE_SPIN_BUTTON,   ATSPI_ROLE_SLIDER,    ATSPI_ROLE_PAGE_TAB,
    ATSPI_ROLE_MENU_ITEM,
};
// Their entries are read as their contents, not as controls of the window.
const std::set<AtspiRole> ItemHolders = {ATSPI_ROLE_COMBO_BOX, ATSPI_ROLE_LIST, ATSPI_ROLE_LIST_BOX,
                                         ATSPI_ROLE_TABLE,     ATSPI_ROLE_TREE, ATSPI_ROLE_TREE_TABLE};

void CollectInputs(const Accessible& object, std::vector<std::pair<std::string, std::string>>& inputs)
{
    if (!object.has(ATSPI_STATE_SHOWING))
        return;
    const AtspiRole role = object.role();
    if (InputRoles.count(role))
        inputs.emplace_back(object.roleName(), object.name());
    if (ItemHolders.count(role))
        return;
    for (const Accessible& child : object.children())
        CollectInputs(child, inputs);
}

// Every fault a listener would meet in the window, one line each.
std::vector<std::string> NamingFaults(const Accessible& window)
{
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const Accessible& child : window.children())
        CollectInputs(child, inputs);
    std::vector<std::string> faults;
    std::map<std::string, int> uses;
    for (const auto& [role, name] : inputs) {
        if (name.empty())
            faults.push_back("an unnamed " + role);
        else if (++uses[name] == 2)
            faults.push_back("two controls named '" + name + "'");
    }
    if (inputs.empty())
        faults.push_back("no input control showing");
    return faults;
}

template <class Found>
Found WaitFor(const std::function<Found()>& find, std::chrono::seconds limit = std::chrono::seconds(15))
{
    Found found;
    Eventually(
        [&] {
            found = find();
            return bool(found);
        },
        limit, "an accessible object to show");
    return found;
}

// The application's top-level window whose title holds the text, once it shows.
Accessible WindowOf(const Accessible& application, const std::string& title)
{
    return WaitFor<Accessible>([&] {
        for (const Accessible& window : application.children()) {
            if (window.has(ATSPI_STATE_SHOWING) && window.name().find(title) != std::string::npos)
                return window;
        }
        return Accessible();
    });
}

Accessible Named(const Accessible& root, AtspiRole role, const std::string& name)
{
    return Find(root, [&](const Accessible& object) { return object.role() == role && object.name() == name; });
}

void Click(const Accessible& object)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(object.Centre(x, y));
    RunCommand("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

const char* const MainTitle = "Olven Sonvale v1.2";

// A mode is entered as a person does: a click on its tab.
void EnterMode(const Accessible& application, const std::string& tab)
{
    const Accessible window = WindowOf(application, MainTitle);
    ASSERT_TRUE(window);
    const Accessible page = Named(window, ATSPI_ROLE_PAGE_TAB, tab);
    ASSERT_TRUE(page) << tab;
    Click(page);
    // Qt marks the current tab as the focused one.
    EXPECT_TRUE(WaitFor<bool>([&] { return page.has(ATSPI_STATE_FOCUSED); })) << tab << " was not entered";
}

// A menu command, chosen through the screen reader's own action on the menu item.
void Choose(const Accessible& application, const std::string& item)
{
    const Accessible window = WindowOf(application, MainTitle);
    ASSERT_TRUE(window);
    const Accessible command = Named(window, ATSPI_ROLE_MENU_ITEM, item);
    ASSERT_TRUE(command) << item;
    EXPECT_TRUE(command.Do("Press")) << item << " has no press action";
}

struct Files {
    TempDir folder;
    std::string config = folder.MakeDir("config");
    std::string music = folder.MakeDir("Music");
};

struct WindowCase {
    const char* name;
    // The program with its arguments, given the test's files.
    std::function<std::vector<std::string>(const Files&)> command;
    std::function<void(const Accessible& application)> open;
    const char* title;
    std::set<AtspiRole> roles;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> Sonvale(const Files&) { return {ProgramPath()}; }

class ScreenReaderTest : public testing::TestWithParam<WindowCase> {
protected:
    static void SetUpTestSuite()
    {
        sessionFault_ = session_.Start();
        if (sessionFault_.empty())
            busFault_ = ConnectToAccessibilityBus();
    }
    static void TearDownTestSuite() { session_.Stop(); }

    static DesktopSession session_;
    static std::string sessionFault_;
    static std::string busFault_;
};

DesktopSession ScreenReaderTest::session_;
std::string ScreenReaderTest::sessionFault_;
std::string ScreenReaderTest::busFault_;

TEST_P(ScreenReaderTest, WindowHasItsRoleAndEveryInputControlADistinctName)
{
    // The X server and the session bus are the test's own and must start; the accessibility bus
    // comes from the machine's at-spi2-core.
    ASSERT_EQ(sessionFault_, "");
    if (!busFault_.empty())
        GTEST_SKIP() << "no accessibility bus: " << busFault_;
    const WindowCase& c = GetParam();
    Files files;
    files.folder.WriteFile("Music/Morning.mp3", "");
    files.folder.WriteFile("Music/Chime.wav", "");
    std::vector<std::string> command = c.command(files);
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(files.music));
    StartProgram(program, command.front(), {command.begin() + 1, command.end()},
                 {"QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "XDG_CONFIG_HOME=" + files.config,
                  "SONVALE_AUDIO_SINK=fakesink sync=true"});
    const Accessible application = ApplicationOf(pid_t(program.processId()));
    ASSERT_TRUE(application) << c.name << " did not appear on the accessibility bus";
    if (c.open)
        c.open(application);
    const Accessible window = WindowOf(application, c.title);
    ASSERT_TRUE(window) << "no window titled '" << c.title << "' showed";

    EXPECT_TRUE(c.roles.count(window.role())) << "the window reports the role " << window.roleName();
    EXPECT_EQ(NamingFaults(window), std::vector<std::string>{});
    EXPECT_EQ(program.state(), QProcess::Running) << "the window closed while it was read";
    program.kill();
    program.waitForFinished(10000);
}

const std::set<AtspiRole> Frame = {ATSPI_ROLE_FRAME};
const std::set<AtspiRole> Dialog = {ATSPI_ROLE_DIALOG};

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, ScreenReaderTest,
    testing::Values(
        WindowCase{"MainWindowMp3PlayMode", Sonvale, {}, MainTitle, Frame},
        WindowCase{"MainWindowMultiMediaPlayMode", Sonvale,
                   [](const Accessible& application) { EnterMode(application, "Multi-Media PLAY Mode"); }, MainTitle,
                   Frame},
        WindowCase{"MainWindowMp3EncodeMode", Sonvale,
                   [](const Accessible& application) { EnterMode(application, "MP3 ENCODE Mode"); }, MainTitle, Frame},
        WindowCase{"Options", Sonvale, [](const Accessible& application) { Choose(application, "Change"); },
                   "Options", Dialog},
        WindowCase{"About", Sonvale, [](const Accessible& application) { Choose(application, "About..."); }, "About",
                   Dialog},
        // A stored output folder that has gone is reported in the error box at start.
        WindowCase{"MessageBox",
                   [](const Files& files) {
                       files.folder.WriteFile("config/sonvale/HKEY_LOCAL_MACHINE.reg",
                                            "Windows Registry Editor Version 5.00\n\n"
                                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                                            "\"encdir\"=\"/no/such/folder/\"\n");
                       return std::vector<std::string>{ProgramPath()};
                   },
                   {}, "Olven Sonvale 1.2", {ATSPI_ROLE_DIALOG, ATSPI_ROLE_ALERT}},
        WindowCase{"Player",
                   [](const Files& files) {
                       WriteTone(files.music + "/tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 30});
                       files.folder.WriteFile("Music/list.m3u", files.music + "/tone.wav\r\n");
                       return std::vector<std::string>{ToolPath("winplay3.exe"), files.music + "/list.m3u"};
                   },
                   {}, "winplay3", Frame},
        // Long enough, on one thread, for its window to be read while it encodes.
        WindowCase{"EncoderProgress",
                   [](const Files& files) {
                       WriteTone(files.music + "/long.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 600});
                       return std::vector<std::string>{ToolPath("l3enc.exe"), files.music + "/long.wav",
                                                       files.music + "/long.mp3", "-br", "128000", "-mt", "1"};
                   },
                   {}, "l3enc", Frame}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
