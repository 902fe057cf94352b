#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace plimo {
namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int sig) { g_stop = sig; }

}  // namespace

void InstallStopSignals() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        // Interrupted system calls carry on (SDL, OpenAL and the save's
        // writes do not all retry by themselves).
        sa.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(sig, &sa, nullptr);
    }
}

int StopSignal() { return g_stop; }

const char* StopSignalName(int sig) {
    switch (sig) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace plimo
