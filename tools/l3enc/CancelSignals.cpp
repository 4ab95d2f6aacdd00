#include "tools/l3enc/CancelSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t cancelRequested = 0;

void RequestCancel(int) { cancelRequested = 1; }

} // namespace

void InstallCancelSignals()
{
    struct sigaction action = {};
    action.sa_handler = RequestCancel;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool CancelRequested() { return cancelRequested != 0; }
