// The settings hive at scale: a read from a hive of 2,000,000 values (100 MB), the program's
// start on that hive, and a write to a hive of 4,000 values. Each iteration runs the measured
// work and its floor one after the other, so the two share the machine's state; the ratio is
// that of their totals over all iterations. Options OK's store of its four values is measured
// on the small hive too, against the same floor.
//   read:  the floor reads the same file's bytes and finds the value's line with memmem
//   start: the floor is the same start on a hive that holds only the settings
//   write: the floor stores the bytes that the write stores, by the same unnamed file, link,
//          flushes and rename, without reading, parsing or formatting anything

#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int LargeHiveValues = 2'000'000;
constexpr int ValuesPerKey = 2'000;
constexpr int SmallHiveValues = 4'000;
constexpr const char* SettingsKey = "SOFTWARE\\Olven\\sonvale";

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A hive of that many values in keys of ValuesPerKey, the settings key last.
std::string HiveText(int values)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    for (int i = 0; i < values; ++i) {
        if (i % ValuesPerKey == 0)
            text += "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Filler\\key " + std::to_string(i / ValuesPerKey) + "]\n";
        text += "\"value " + std::to_string(i) + "\"=\"/home/user/Music/Album/track.mp3\"\n";
    }
    return text + "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n\"location\"=\"/opt/wp3/\"\n\"last\"=\"/\"\n\n";
}

// A settings folder of its own holding a hive of that many values.
class HiveFolder {
public:
    explicit HiveFolder(int values)
    {
        std::ofstream(folder_.WriteFile("sonvale/HKEY_LOCAL_MACHINE.reg", "")) << HiveText(values);
    }
    void Use() const { setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1); }
    std::string hive() const { return folder_ / "sonvale/HKEY_LOCAL_MACHINE.reg"; }

private:
    TempDir folder_;
};

const HiveFolder& LargeHive()
{
    static const HiveFolder folder(LargeHiveValues);
    return folder;
}

std::string FileBytes(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes(lseek(fd, 0, SEEK_END), '\0');
    pread(fd, bytes.data(), bytes.size(), 0);
    close(fd);
    return bytes;
}

void Report(benchmark::State& state, double measured, double floor)
{
    state.counters["floor_ms"] = 1000 * floor / state.iterations();
    state.counters["ratio"] = measured / floor;
}

void ReadFromALargeHive(benchmark::State& state)
{
    LargeHive().Use();
    double measured = 0, floor = 0;
    for (auto _ : state) {
        floor += SecondsOf([] {
            const std::string bytes = FileBytes(LargeHive().hive());
            benchmark::DoNotOptimize(memmem(bytes.data(), bytes.size(), "\"location\"=", 11));
        });
        const double seconds = SecondsOf([] {
            TRegistry Reg;
            Reg.OpenKey(SettingsKey, true);
            if (Reg.ReadString("location") != "/opt/wp3/")
                std::abort();
        });
        state.SetIterationTime(seconds);
        measured += seconds;
    }
    Report(state, measured, floor);
}

// The program's start to its three windows, which read six values in two accesses, each reading
// the file once, after the check of the hive at the start.
double StartSeconds(const HiveFolder& folder)
{
    folder.Use();
    return SecondsOf([] {
        TestApplication application;
        Application->CreateForm(Form1);
        Application->CreateForm(Form3);
        Application->CreateForm(AboutBox);
        if (Form1->Edit1->text() != "/opt/wp3/")
            std::abort();
    });
}

void StartOnALargeHive(benchmark::State& state)
{
    const HiveFolder settingsOnly(0);
    double measured = 0, floor = 0;
    for (auto _ : state) {
        floor += StartSeconds(settingsOnly);
        const double seconds = StartSeconds(LargeHive());
        state.SetIterationTime(seconds);
        measured += seconds;
    }
    Report(state, measured, floor);
}

// What ReplaceHiveFile does with the bytes, done plainly.
void StoreBytes(const std::string& hive, const std::string& bytes)
{
    const std::string folderPath = hive.substr(0, hive.rfind('/'));
    const std::string temporary = hive + ".tmp-floor";
    const int fd = open(folderPath.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || fsync(fd) != 0)
        std::abort();
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
        std::abort();
    close(fd);
    rename(temporary.c_str(), hive.c_str());
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(folder);
    close(folder);
}

void WriteToASmallHive(benchmark::State& state)
{
    const HiveFolder small(SmallHiveValues);
    small.Use();
    double measured = 0, floor = 0;
    long round = 0;
    for (auto _ : state) {
        const std::string bytes = FileBytes(small.hive());
        floor += SecondsOf([&] { StoreBytes(small.hive(), bytes); });
        const double seconds = SecondsOf([&] {
            TRegistry Reg;
            Reg.OpenKey(SettingsKey, true);
            Reg.WriteString("last", "/home/user/" + std::to_string(++round % 2));
        });
        state.SetIterationTime(seconds);
        measured += seconds;
    }
    Report(state, measured, floor);
}

// Options OK: the four values in one access.
void OptionsOkOnASmallHive(benchmark::State& state)
{
    const HiveFolder small(SmallHiveValues);
    small.Use();
    double measured = 0, floor = 0;
    long round = 0;
    for (auto _ : state) {
        const std::string bytes = FileBytes(small.hive());
        floor += SecondsOf([&] { StoreBytes(small.hive(), bytes); });
        const double seconds = SecondsOf([&] {
            const std::string folder = "/home/user/" + std::to_string(++round % 2) + "/";
            TRegistry Reg;
            Reg.OpenKey(SettingsKey, true);
            Reg.WriteStrings(
                {{"encdir", folder}, {"encpara", "-br 128000 -hq"}, {"location", folder}, {"locenc", folder}});
        });
        state.SetIterationTime(seconds);
        measured += seconds;
    }
    Report(state, measured, floor);
}

} // namespace

BENCHMARK(ReadFromALargeHive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(StartOnALargeHive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(WriteToASmallHive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(OptionsOkOnASmallHive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
