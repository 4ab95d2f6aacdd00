// The list at scale, as a user waits for it: each action on the shown main window is timed until
// the window's view has taken the change (the loop run, the view laid out and drawn). A list file
// of a million lines loaded into a program just started (cold) and into one that has loaded it
// before (warm), saved, a file list of 100,000 files, ADD of 100,000 files, Delete of 52,000 of
// 100,000 items and a mode switch that empties a million items. Each figure that has one stands
// beside a floor, the same work done the plainest way (plain buffered I/O and the C library, or
// the list given its result in one change), measured in the same run; the medians of 10 runs
// and their ratios are printed at the end.

#include "app/StartUp.h"
#include "app/Unit1.h"
#include "platform/vcl/TestSeam.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <fstream>
#include <map>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ListLines = 1'000'000;
constexpr int FolderFiles = 100'000;

// A started program, its main window shown, with a settings hive of its own.
class Program {
public:
    Program()
    {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        application_ = std::make_unique<TestApplication>();
        StartUp();
        Form1->Show();
        UntilShown();
    }
    ~Program() { application_.reset(); }

    // What the user waits for: the loop has run and the list views are laid out and drawn.
    static void UntilShown()
    {
        Application->ProcessMessages();
        Form1->ListBox1->widget()->repaint();
        Form1->FileListBox1->widget()->repaint();
    }

private:
    TempDir config_;
    std::unique_ptr<TestApplication> application_;
};

const TempDir& ListFolder()
{
    static TempDir folder;
    static bool written = false;
    if (!written) {
        std::ofstream out(folder / "big.m3u", std::ios::binary);
        for (int i = 0; i < ListLines; ++i)
            out << "/home/user/Music/Some Artist/Some Album/track " << i << ".mp3\r\n";
        written = true;
    }
    return folder;
}

// 100,000 files: .mp3, .MP3, .wav and hidden ones, in random-looking order.
const TempDir& BigFolder()
{
    static TempDir folder;
    static bool written = false;
    if (!written) {
        const char* const endings[] = {".mp3", ".MP3", ".wav", ".mp3"};
        for (int i = 0; i < FolderFiles; ++i) {
            const unsigned key = static_cast<unsigned>(i) * 2654435761u;
            std::string name = (i % 10 == 0 ? "." : "") + std::string(1, 'A' + key % 26) + "song" +
                               std::to_string(key) + endings[i % 4];
            std::fclose(std::fopen((folder / name).c_str(), "w"));
        }
        written = true;
    }
    return folder;
}

// 100,000 files, none hidden, for ADD.
const TempDir& AddFolder()
{
    static TempDir folder;
    static bool written = false;
    if (!written) {
        for (int i = 0; i < FolderFiles; ++i)
            std::fclose(std::fopen((folder / ("track " + std::to_string(i) + ".mp3")).c_str(), "w"));
        written = true;
    }
    return folder;
}

std::vector<std::string> ListItems(int count = ListLines)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("/home/user/Music/track " + std::to_string(i) + ".mp3");
    return lines;
}

void FillList(const std::vector<std::string>& lines)
{
    TStrings& items = Form1->ListBox1->items();
    items.Clear();
    for (const std::string& line : lines)
        items.Add(line);
    Program::UntilShown();
}

void LoadInto(benchmark::State& state)
{
    TFileDialog::ScriptNextAnswer({ListFolder() / "big.m3u"});
    Form1->LoadList1->Click();
    Program::UntilShown();
    if (Form1->ListBox1->items().count() != ListLines)
        state.SkipWithError("the list file did not load whole");
}

void LoadListFileCold(benchmark::State& state)
{
    ListFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        state.ResumeTiming();
        LoadInto(state);
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}

void LoadListFileWarm(benchmark::State& state)
{
    Program program;
    LoadInto(state);
    for (auto _ : state) {
        state.PauseTiming();
        Form1->ListBox1->items().Clear();
        Program::UntilShown();
        state.ResumeTiming();
        LoadInto(state);
    }
}

void LoadListFileFloor(benchmark::State& state)
{
    const std::string file = ListFolder() / "big.m3u";
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        benchmark::DoNotOptimize(lines.data());
    }
}

void SaveListFile(benchmark::State& state)
{
    Program program;
    FillList(ListItems());
    const std::string file = ListFolder() / "saved.m3u";
    for (auto _ : state) {
        TFileDialog::ScriptNextAnswer({file});
        Form1->SaveList1->Click();
    }
}

// As fast as the platform allows: the whole text in one buffer, one write.
void SaveListFileFloor(benchmark::State& state)
{
    const std::vector<std::string> lines = ListItems();
    const std::string file = ListFolder() / "floor.m3u";
    for (auto _ : state) {
        std::string text;
        for (const std::string& line : lines) {
            text += line;
            text += "\r\n";
        }
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(write(fd, text.data(), text.size()));
        close(fd);
    }
}

std::vector<std::string> ReadMatching(const std::string& folder, const char* mask)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || fnmatch(mask, entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        struct stat info;
        const bool regular = entry->d_type == DT_REG ||
                             ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) &&
                              fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode));
        if (regular)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

// The folder browser moved to a folder of 100,000 files, its file list showing "*.mp3".
void ReadBigFolder(benchmark::State& state)
{
    Program program;
    Form1->FileListBox1->setMask("*.mp3");
    for (auto _ : state) {
        Form1->DirectoryListBox1->setDirectory(BigFolder().path());
        Program::UntilShown();
        state.PauseTiming();
        Form1->DirectoryListBox1->setDirectory("/");
        Program::UntilShown();
        state.ResumeTiming();
    }
    state.counters["files"] = Form1->FileListBox1->items().count();
}

void ReadBigFolderFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMatching(BigFolder().path(), "*.mp3"));
}

// A new mask picks among the names read: no floor reads less.
void ChangeMaskInBigFolder(benchmark::State& state)
{
    Program program;
    Form1->DirectoryListBox1->setDirectory(BigFolder().path());
    int round = 0;
    for (auto _ : state) {
        Form1->FilterComboBox1->SelectEntry(++round % 2);
        Program::UntilShown();
    }
}

void AddSelectedFiles(benchmark::State& state)
{
    Program program;
    Form1->FileListBox1->setDirectory(AddFolder().path());
    Program::UntilShown();
    const int files = Form1->FileListBox1->items().count();
    Form1->FileListBox1->ClickItem(0);
    Form1->FileListBox1->ClickItem(files - 1, ssShift);
    for (auto _ : state) {
        state.PauseTiming();
        Form1->ListBox1->items().Clear();
        Program::UntilShown();
        state.ResumeTiming();
        Form1->BitBtn1->Click();
        Program::UntilShown();
    }
    state.counters["added"] = Form1->ListBox1->items().count();
}

constexpr int DeleteFrom = 24'000;
constexpr int DeleteCount = 52'000;

// Delete with 52,000 of 100,000 items selected (one Shift+click range), until the list is drawn.
void DeleteSelectedItems(benchmark::State& state)
{
    Program program;
    const std::vector<std::string> lines = ListItems(FolderFiles);
    for (auto _ : state) {
        state.PauseTiming();
        FillList(lines);
        Form1->ListBox1->ClickItem(DeleteFrom);
        Form1->ListBox1->ClickItem(DeleteFrom + DeleteCount - 1, ssShift);
        Program::UntilShown();
        state.ResumeTiming();
        Form1->BitBtn3->Click();
        Program::UntilShown();
    }
    if (Form1->ListBox1->items().count() != FolderFiles - DeleteCount)
        state.SkipWithError("Delete did not remove the selection");
}

// The same list left, given to the list in one change.
void DeleteSelectedItemsFloor(benchmark::State& state)
{
    Program program;
    const std::vector<std::string> lines = ListItems(FolderFiles);
    for (auto _ : state) {
        state.PauseTiming();
        FillList(lines);
        std::vector<std::string> left(lines.begin(), lines.begin() + DeleteFrom);
        left.insert(left.end(), lines.begin() + DeleteFrom + DeleteCount, lines.end());
        Form1->ListBox1->ClickItem(DeleteFrom);
        Form1->ListBox1->ClickItem(DeleteFrom + DeleteCount - 1, ssShift);
        Program::UntilShown();
        state.ResumeTiming();
        Form1->ListBox1->items().Assign(std::move(left));
        Program::UntilShown();
    }
}

void SwitchModeWithAMillionItems(benchmark::State& state)
{
    Program program;
    const std::vector<std::string> lines = ListItems();
    int tab = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillList(lines);
        tab = (tab + 1) % 3;
        state.ResumeTiming();
        Form1->TabSet1->ClickTab(tab);
        Program::UntilShown();
    }
}

// Prints the medians with their floors and ratios once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nmedians of 10 runs, ms:\n");
        const std::pair<const char*, const char*> figures[] = {
            {"LoadListFileCold", "LoadListFileFloor"},
            {"LoadListFileWarm", "LoadListFileFloor"},
            {"SaveListFile", "SaveListFileFloor"},
            {"ReadBigFolder", "ReadBigFolderFloor"},
            {"ChangeMaskInBigFolder", nullptr},
            {"AddSelectedFiles", nullptr},
            {"DeleteSelectedItems", "DeleteSelectedItemsFloor"},
            {"SwitchModeWithAMillionItems", nullptr},
        };
        for (const auto& [figure, floor] : figures) {
            std::printf("  %-28s %8.1f", figure, medians_[figure]);
            if (floor)
                std::printf("   floor %8.1f   ratio %.2f", medians_[floor], medians_[figure] / medians_[floor]);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace

#define LIST_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)

LIST_BENCHMARK(LoadListFileCold);
LIST_BENCHMARK(LoadListFileWarm);
LIST_BENCHMARK(LoadListFileFloor);
LIST_BENCHMARK(SaveListFile);
LIST_BENCHMARK(SaveListFileFloor);
LIST_BENCHMARK(ReadBigFolder);
LIST_BENCHMARK(ReadBigFolderFloor);
LIST_BENCHMARK(ChangeMaskInBigFolder);
LIST_BENCHMARK(AddSelectedFiles);
LIST_BENCHMARK(DeleteSelectedItems);
LIST_BENCHMARK(DeleteSelectedItemsFloor);
LIST_BENCHMARK(SwitchModeWithAMillionItems);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApplication(argc, argv);
    // The figures and their floors take turns, so a change in the machine's load meets both.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
