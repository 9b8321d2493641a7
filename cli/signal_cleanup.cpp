#include "cli/signal_cleanup.h"

#include "image/temporary_files.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace tessary::cli {

namespace {
constexpr int kEndingSignals[] = { SIGINT, SIGTERM, SIGHUP };

// While work may finish first: the first ending signal received (0 for none).
std::atomic<int> deferredSignal { 0 };
std::atomic<bool> deferring { false };

void onEndingSignal(int signal)
{
    int none = 0;
    if (deferring.load() && deferredSignal.compare_exchange_strong(none, signal))
        return; // the work in hand ends first; a second signal does not wait

    removeTemporaryFiles();
    // The signal is held until this handler returns; it then ends the process as if no handler
    // had ever been installed.
    struct sigaction original { };
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    sigaction(signal, &original, nullptr);
    raise(signal);
}
}

void finishWorkOnFirstSignal()
{
    deferring.store(true);
}

int signalReceived()
{
    return deferredSignal.load();
}

void endBySignal(int signal)
{
    deferring.store(false);
    onEndingSignal(signal);
    std::_Exit(128 + signal); // not reached: the signal ends the process
}

void removeTemporariesOnSignals()
{
    for (const int signal : kEndingSignals) {
        struct sigaction previous { };
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        // Another ending signal waits while the files are removed.
        for (const int other : kEndingSignals)
            sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}

} // namespace tessary::cli
