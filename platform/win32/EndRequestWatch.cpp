/*
 * Catches the end signals in a handler and carries them to ordinary code through an atomic number
 * and a pipe. The handler records the first signal and writes a byte that makes descriptor()
 * readable; the destructor restores the old handling and raises that signal again. This state is
 * shared by the whole process, so a second live watch would overwrite the saved handling.
 */
#include "platform/win32/EndRequestWatch.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGINT, SIGHUP};

// Made once and never closed: a handler running late on another thread never writes to a
// descriptor that has been reused.
struct Noted {
    Noted()
    {
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            ends[0] = ends[1] = -1;
    }
    int ends[2];
    std::atomic<int> signal = 0;
    std::array<struct sigaction, EndSignals.size()> before{};
};

Noted& noted()
{
    static Noted* instance = new Noted; // used by signal handlers until the program ends
    return *instance;
}

void Note(int signal)
{
    // The interrupted code may be about to read errno, which the write can change.
    const int saved = errno;
    int none = 0;
    // Succeeds only while the number is 0, so a later signal does not replace the first.
    noted().signal.compare_exchange_strong(none, signal);
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(noted().ends[1], &byte, 1);
    errno = saved;
}

} // namespace

TEndRequestWatch::TEndRequestWatch()
{
    char drained[16];
    // Bytes left from an earlier watch would make the new one look signalled. This first use of
    // noted() also builds the record before the handler can need it.
    while (::read(noted().ends[0], drained, sizeof drained) > 0) {
    }
    noted().signal = 0;
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < EndSignals.size(); ++i) {
        ::sigaction(EndSignals[i], nullptr, &noted().before[i]);
        if (noted().before[i].sa_handler != SIG_IGN)
            ::sigaction(EndSignals[i], &action, nullptr);
    }
}

TEndRequestWatch::~TEndRequestWatch()
{
    for (size_t i = 0; i < EndSignals.size(); ++i)
        ::sigaction(EndSignals[i], &noted().before[i], nullptr);
    // Raised after the restore, so that it meets the earlier handling and not Note.
    if (const int request = noted().signal)
        ::raise(request);
}

int TEndRequestWatch::signal() const { return noted().signal; }

int TEndRequestWatch::descriptor() const { return noted().ends[0]; }
