// Starts a program and waits for the first frame it draws: the first damage to a top-level
// window created after the start, reported by the X server's Damage extension, so nothing is
// polled. Prints the milliseconds from the start to that frame, the program's resident memory
// (kB) half a second later and the processor time (ms) its threads had used by the frame; with
// --idle SECONDS, also the processor time (ms) it used per second over that many seconds after
// settling, and with --server PID the time the X server used per second over the same seconds.
// Then it ends the program.
//
// usage: bench_first_frame [--idle SECONDS [--server PID]] program [arguments...]

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_first_frame: %s\n", what);
    std::exit(1);
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// User and system time so far, in milliseconds.
double ProcessorMilliseconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) // fields 3 to 13 come before utime
        fields >> field;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Time on a processor of the threads running now, in milliseconds, from the scheduler's own
// nanosecond count (threads that have ended are not in it).
double LiveThreadsProcessorMilliseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double nanoseconds = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double onCpu = 0;
            if (entry->d_name[0] != '.' && schedstat >> onCpu)
                nanoseconds += onCpu;
        }
        closedir(dir);
    }
    return nanoseconds / 1e6;
}

// Waits until a window created since the events were selected is first drawn to.
void AwaitFirstDamage(xcb_connection_t* x, uint8_t damageEvent, Clock::time_point deadline)
{
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x);
            } else if (type == damageEvent) {
                return;
            }
        }
        if (xcb_connection_has_error(x))
            Fail("lost the X connection");
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0)
            Fail("no frame within 20 s");
        poll(&fd, 1, left);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int idleSeconds = 0;
    pid_t server = 0;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--idle") == 0) {
        idleSeconds = std::atoi(argv[first + 1]);
        first += 2;
    }
    if (first + 1 < argc && std::strcmp(argv[first], "--server") == 0) {
        server = std::atoi(argv[first + 1]);
        first += 2;
    }
    if (first >= argc)
        Fail("usage: bench_first_frame [--idle SECONDS [--server PID]] program [arguments...]");

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        Fail("cannot open the display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present)
        Fail("the X server has no Damage extension");
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    free(xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)));

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0)
        Fail("cannot start the program");
    AwaitFirstDamage(x, uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY), start + std::chrono::seconds(20));
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double frameCpuMs = LiveThreadsProcessorMilliseconds(pid);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("%.1f %ld %.1f", frameMs, ResidentKilobytes(pid), frameCpuMs);
    if (idleSeconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double before = ProcessorMilliseconds(pid);
        const double serverBefore = server ? ProcessorMilliseconds(server) : 0;
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        std::printf(" %.2f", (ProcessorMilliseconds(pid) - before) / idleSeconds);
        if (server)
            std::printf(" %.2f", (ProcessorMilliseconds(server) - serverBefore) / idleSeconds);
    }
    std::printf("\n");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return 0;
}
