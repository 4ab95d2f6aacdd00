// The list at scale: list files of a million lines, a file list of 100,000 files, ADD of
// 100,000 files and a mode switch that empties a million items. Each figure stands beside a
// floor measured in the same run: the same work done with plain buffered I/O and the C library.

#include "app/StartUp.h"
#include "app/Unit1.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <fstream>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

namespace {

constexpr int ListLines = 1'000'000;
constexpr int FolderFiles = 100'000;

// The three windows of a started program, with a settings hive of its own.
class Program {
public:
    Program()
    {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        application_ = std::make_unique<TestApplication>();
        StartUp();
    }
    ~Program() { application_.reset(); }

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
            std::FILE* file = std::fopen((folder / name).c_str(), "w");
            std::fclose(file);
        }
        written = true;
    }
    return folder;
}

void FillList(int count)
{
    TStrings& items = Form1->ListBox1->items();
    items.Clear();
    for (int i = 0; i < count; ++i)
        items.Add("/home/user/Music/track " + std::to_string(i) + ".mp3");
}

void LoadListFile(benchmark::State& state)
{
    Program program;
    const std::string file = ListFolder() / "big.m3u";
    for (auto _ : state) {
        state.PauseTiming();
        Form1->ListBox1->items().Clear();
        state.ResumeTiming();
        TFileDialog::ScriptNextAnswer({file});
        Form1->LoadList1->Click();
    }
    if (Form1->ListBox1->items().count() != ListLines)
        state.SkipWithError("the list file did not load whole");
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
    FillList(ListLines);
    const std::string file = ListFolder() / "saved.m3u";
    for (auto _ : state) {
        TFileDialog::ScriptNextAnswer({file});
        Form1->SaveList1->Click();
    }
}

void SaveListFileFloor(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (int i = 0; i < ListLines; ++i)
        lines.push_back("/home/user/Music/track " + std::to_string(i) + ".mp3");
    const std::string file = ListFolder() / "floor.m3u";
    for (auto _ : state) {
        std::ofstream out(file, std::ios::binary);
        for (const auto& line : lines)
            out << line << "\r\n";
    }
}

void RefillFileList(benchmark::State& state)
{
    Program program;
    Form1->FileListBox1->setDirectory(BigFolder().path());
    for (auto _ : state) {
        Form1->FileListBox1->setMask("*.wav");
        Form1->FileListBox1->setMask("*.mp3");
    }
    state.counters["files"] = Form1->FileListBox1->items().count();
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

// Twice per iteration, as the refill above reads the folder twice (two masks).
void RefillFileListFloor(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadMatching(BigFolder().path(), "*.wav"));
        benchmark::DoNotOptimize(ReadMatching(BigFolder().path(), "*.mp3"));
    }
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

void AddSelectedFiles(benchmark::State& state)
{
    Program program;
    Form1->FileListBox1->setDirectory(AddFolder().path());
    const int files = Form1->FileListBox1->items().count();
    Form1->FileListBox1->ClickItem(0);
    Form1->FileListBox1->ClickItem(files - 1, Qt::ShiftModifier);
    for (auto _ : state) {
        state.PauseTiming();
        Form1->ListBox1->items().Clear();
        state.ResumeTiming();
        Form1->BitBtn1->Click();
    }
    state.counters["added"] = Form1->ListBox1->items().count();
}

void SwitchModeWithAMillionItems(benchmark::State& state)
{
    Program program;
    int tab = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillList(ListLines);
        tab = (tab + 1) % 3;
        state.ResumeTiming();
        Form1->TabSet1->ClickTab(tab);
    }
}

} // namespace

BENCHMARK(LoadListFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadListFileFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveListFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveListFileFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RefillFileList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RefillFileListFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AddSelectedFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SwitchModeWithAMillionItems)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
