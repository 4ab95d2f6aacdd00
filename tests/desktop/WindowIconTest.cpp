// The icon a window manager shows for each window of the program and its tools: the window's
// _NET_WM_ICON, read with xprop on a private X server, is the program's icon, pixel for pixel.

#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/ProgramRun.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <sndfile.h>

#include <chrono>
#include <functional>
#include <sstream>

namespace {

struct IconCase {
    const char* name;
    std::function<std::vector<std::string>(const TempDir&)> command;
    const char* title; // a pattern of xdotool's --name
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

// The window of the process whose title matches, waiting at most 20 s for it to show.
std::string WindowOf(pid_t process, const std::string& title)
{
    std::string window;
    Eventually(
        [&] {
            std::istringstream found(
                RunCommand("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(process), "--name", title}));
            return bool(found >> window);
        },
        std::chrono::seconds(20), "a window titled " + title);
    return window;
}

// The property's values: width, height and the pixels as ARGB, for each size the window gives.
std::vector<uint32_t> IconProperty(const std::string& window)
{
    std::string text = RunCommand("xprop", {"-len", "16000000", "-notype", "-id", window, "32c", "_NET_WM_ICON"});
    std::vector<uint32_t> values;
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return values;
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream numbers(text.substr(equals + 1));
    for (unsigned long value; numbers >> value;)
        values.push_back(uint32_t(value));
    return values;
}

std::vector<uint32_t> ProgramIcon()
{
    const QImage image = QImage(QStringLiteral(SONVALE_ICON_PNG)).convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> values = {uint32_t(image.width()), uint32_t(image.height())};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            values.push_back(image.pixel(x, y));
    return values;
}

// The same size and transparency; the same colours where the picture is mostly opaque, as near as
// the round trip through premultiplied alpha keeps them.
bool SamePicture(const std::vector<uint32_t>& icon, const std::vector<uint32_t>& expected)
{
    if (icon.size() < expected.size() || icon[0] != expected[0] || icon[1] != expected[1])
        return false;
    for (size_t index = 2; index < expected.size(); ++index) {
        const QRgb shown = icon[index];
        const QRgb drawn = expected[index];
        if (qAlpha(shown) != qAlpha(drawn))
            return false;
        const bool near = std::abs(qRed(shown) - qRed(drawn)) <= 2 && std::abs(qGreen(shown) - qGreen(drawn)) <= 2 &&
                          std::abs(qBlue(shown) - qBlue(drawn)) <= 2;
        if (qAlpha(drawn) >= 128 && !near)
            return false;
    }
    return true;
}

class WindowIconTest : public testing::TestWithParam<IconCase> {
protected:
    static void SetUpTestSuite() { unavailable_ = session_.Start(); }
    static void TearDownTestSuite() { session_.Stop(); }

    static DesktopSession session_;
    static std::string unavailable_;
};

DesktopSession WindowIconTest::session_;
std::string WindowIconTest::unavailable_;

TEST_P(WindowIconTest, WindowShowsTheProgramsIcon)
{
    ASSERT_EQ(unavailable_, "");
    const IconCase& c = GetParam();
    TempDir files;
    const std::vector<std::string> command = c.command(files);
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(files.path()));
    StartProgram(program, command.front(), {command.begin() + 1, command.end()},
                 {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + files.path(), "SONVALE_AUDIO_SINK=fakesink sync=true"});
    const std::string window = WindowOf(pid_t(program.processId()), c.title);
    ASSERT_NE(window, "") << "no window titled '" << c.title << "' showed";

    const std::vector<uint32_t> icon = IconProperty(window);
    const std::vector<uint32_t> expected = ProgramIcon();
    ASSERT_GE(icon.size(), 2u) << "the window has no icon of its own";
    EXPECT_EQ(icon[0], expected[0]);
    EXPECT_EQ(icon[1], expected[1]);
    EXPECT_TRUE(SamePicture(icon, expected)) << "the window's icon is not the program's";
    program.kill();
    program.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, WindowIconTest,
    testing::Values(IconCase{"MainWindow", [](const TempDir&) { return std::vector<std::string>{ProgramPath()}; },
                             "^Olven Sonvale v1.2$"},
                    // A stored output folder that has gone is reported in the error box at start.
                    IconCase{"MessageBox",
                             [](const TempDir& files) {
                                 files.WriteFile("sonvale/HKEY_LOCAL_MACHINE.reg",
                                                 "Windows Registry Editor Version 5.00\n\n"
                                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                                                 "\"encdir\"=\"/no/such/folder/\"\n");
                                 return std::vector<std::string>{ProgramPath()};
                             },
                             "^Olven Sonvale 1.2$"},
                    IconCase{"Player",
                             [](const TempDir& files) {
                                 WriteTone(files / "tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 30});
                                 files.WriteFile("list.m3u", files / "tone.wav\r\n");
                                 return std::vector<std::string>{ToolPath("winplay3.exe"), files / "list.m3u"};
                             },
                             "winplay3"},
                    // Long enough, on one thread, for its window to be read while it encodes.
                    IconCase{"EncoderProgress",
                             [](const TempDir& files) {
                                 WriteTone(files / "long.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 600});
                                 return std::vector<std::string>{ToolPath("l3enc.exe"), files / "long.wav",
                                                                 files / "long.mp3", "-mt", "1"};
                             },
                             "^l3enc"}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

} // namespace
