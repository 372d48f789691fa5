// Parent death and terminating signals.
#include "exporter/Platform.h"

#include <csignal>
#include <cstring>

#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace travaso {

namespace {

// The file a signal removes; read by the handler, so fixed storage.
char gRemovePath[4096];
volatile std::sig_atomic_t gRemoveSet = 0;

extern "C" void RemoveAndEnd(int signal) {
    if (gRemoveSet) ::unlink(gRemovePath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void HandleTerminatingSignals() {
    static bool installed = false;
    if (installed) return;
    // A signal ignored by whoever started the program (nohup) stays ignored.
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        if (std::signal(s, RemoveAndEnd) == SIG_IGN) std::signal(s, SIG_IGN);
    installed = true;
}

} // namespace

void EndWithParent() {
#if defined(__linux__)
    HandleTerminatingSignals();
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before the request was made.
    if (::getppid() != parent) std::raise(SIGTERM);
#endif
}

void RemoveOnSignal(const std::string &path) {
    HandleTerminatingSignals();
    gRemoveSet = 0;
    if (path.empty() || path.size() >= sizeof gRemovePath) return;
    std::memcpy(gRemovePath, path.c_str(), path.size() + 1);
    gRemoveSet = 1;
}

} // namespace travaso
