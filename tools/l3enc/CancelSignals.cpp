/*
 * Turns ending signals into a flag that the encoder polls, so that it stops in ordinary code and
 * not inside a handler.
 */
#include "tools/l3enc/CancelSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace {

// Read by every encoding thread; lock-free, so the handler may set it.
std::atomic<bool> cancelRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);

void RequestCancel(int) { cancelRequested = true; }

} // namespace

void InstallCancelSignals()
{
    // Zeroed flags leave out SA_RESTART, so a blocking system call that a signal interrupts can
    // return with EINTR.
    struct sigaction action = {};
    action.sa_handler = RequestCancel;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool CancelRequested() { return cancelRequested; }
