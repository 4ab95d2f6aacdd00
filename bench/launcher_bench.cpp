// The launcher at work: Encode of 200 items with an encoder that exits at once, against a shell
// loop that starts the same encoder 200 times with the same arguments; and PLAY with 100,000
// items, against writing the same lines with stdio and starting the same player once. The two
// of each pair run interleaved, round after round; the figure is the median of the rounds'
// ratios.

#include "app/Settings.h"
#include "app/StartUp.h"
#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Times two actions of the started program, Encode and PLAY, each against a plain floor that does
// comparable work. Stub programs and settings in a temporary folder are laid down first, because
// StartUp and the forms run on them. Each round then refills the list outside the timed part,
// times the click, and times the floor right after it. The children that PLAY's rounds leave
// running are collected before the report.
extern char** environ;

namespace {

constexpr int EncodeItems = 200;
constexpr int PlayItems = 100'000;
constexpr int Rounds = 25;

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's rounds in order, which Report needs to pair them.
// The input must not be empty; with 25 rounds the result is element 12, with 12 values on either
// side.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void WriteProgram(const std::string& path)
{
    // A script with no commands exits with status 0 at once, so the timing holds the cost of
    // starting a program and not of its work.
    WriteFileOver(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
}

// Returns without waiting for the child. argv[0] must be a path, since posix_spawn does not search
// PATH. The pointers lead into the by-value argv, which lives until the call is over.
pid_t Spawn(std::vector<std::string> argv)
{
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
    return pid;
}

void RunToEnd(std::vector<std::string> argv) { waitpid(Spawn(std::move(argv)), nullptr, 0); }

void FillList(int count, const std::string& folder)
{
    TStrings& items = Form1->ListBox1->items();
    items.Clear();
    for (int i = 0; i < count; ++i)
        items.Add(folder + "track " + std::to_string(i) + ".wav");
    Form1->play->setEnabled(true);
    Form1->encode->setEnabled(true);
}

// Both vectors must be equally long, with the same round at the same index. The ratio is taken per
// round: 10, 30, 20 over 10, 10, 20 gives 1, 3, 1 and a median of 1, while dividing the medians
// would give 2.
void Report(const char* what, const std::vector<double>& ours, const std::vector<double>& floors)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / floors[i]);
    std::printf("%-44s %9.1f ms   floor %9.1f ms   ratio %.2f\n", what, Median(ours), Median(floors), Median(ratios));
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment; Qt reads it when the
    // QApplication is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApplication(argc, argv);
    TempDir work;
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    const std::string tools = work.MakeDir("tool dir") + "/";
    const std::string output = work.MakeDir("out dir") + "/";
    WriteProgram(tools + "l3enc.exe");
    WriteProgram(tools + "winplay3.exe");
    {
        TRegistry Reg;
        Reg.OpenKey(SettingsKey, true);
        Reg.WriteString("location", tools);
        Reg.WriteString("locenc", tools);
        Reg.WriteString("encdir", output);
    }
    TestApplication application;
    StartUp();

    const std::string inputs = work / "in dir/";
    // With sh -c the arguments after the script become $0, $1 and $2: the encoder, the input
    // folder and the output folder.
    const std::string loop = "i=0; while [ $i -lt " + std::to_string(EncodeItems) +
                             " ]; do \"$0\" \"$1track $i.wav\" \"$2/track .mp3\" -br 128000 -hq; i=$((i+1)); done";
    // Switching the mode empties the list, so the tab is clicked before the first fill.
    Form1->TabSet1->ClickTab(2);
    std::vector<double> encode, encodeFloor;
    for (int round = 0; round < Rounds; ++round) {
        FillList(EncodeItems, inputs);
        encode.push_back(Milliseconds([] { Form1->encode->Click(); }));
        encodeFloor.push_back(Milliseconds([&] {
            RunToEnd({"/bin/sh", "-c", loop, tools + "l3enc.exe", inputs, output});
        }));
    }
    if (Form1->ListBox1->items().count() != 0 || !Application->messageBoxes().empty())
        std::printf("Encode did not take every item\n");

    Form1->TabSet1->ClickTab(0);
    std::vector<double> play, playFloor;
    for (int round = 0; round < Rounds; ++round) {
        FillList(PlayItems, "/home/user/Music/Some Artist/");
        play.push_back(Milliseconds([] { Form1->play->Click(); }));
        // Filled again so that the floor writes all 100,000 lines whatever the click did to the
        // list.
        FillList(PlayItems, "/home/user/Music/Some Artist/");
        playFloor.push_back(Milliseconds([&] {
            std::FILE* file = std::fopen((tools + "floor.m3u").c_str(), "wb");
            const TStrings& items = Form1->ListBox1->items();
            for (int i = 0; i < items.count(); ++i)
                std::fprintf(file, "%s\r\n", items[i].c_str());
            std::fclose(file);
            Spawn({tools + "winplay3.exe", tools + "/floor.m3u"});
        }));
    }
    // Waits for any child until waitpid returns -1 because none is left.
    while (waitpid(-1, nullptr, 0) > 0) {
    }

    Report("Encode, 200 items, encoder exits at once", encode, encodeFloor);
    Report("PLAY, 100,000 items", play, playFloor);
    return 0;
}
