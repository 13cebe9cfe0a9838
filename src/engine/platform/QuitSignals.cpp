#include "engine/platform/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <initializer_list>

#include <SDL_hints.h>

namespace engine {

namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

// Constant-initialised, so they are there before any signal can come.
constinit std::atomic<int> receivedSignal{0};
constinit std::atomic<long long> firstSignalNanoseconds{0};
constinit std::atomic<long long> repeatWindowNanoseconds{0};

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now); // async-signal-safe, unlike the chrono clocks' promise
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

void setAction(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

extern "C" void noteQuitSignal(int signal) {
    const long long now = monotonicNanoseconds();
    int none = 0;
    if (receivedSignal.compare_exchange_strong(none, signal)) {
        firstSignalNanoseconds.store(now);
        return;
    }
    if (now - firstSignalNanoseconds.load() < repeatWindowNanoseconds.load()) {
        return; // the same request sent twice (as `timeout` does: to the program, then to its group)
    }
    // A later one means the quit is not coming: the default action ends the program once this returns
    // (the signal stays blocked while its handler runs, so the raise waits until then).
    setAction(signal, SIG_DFL, 0);
    std::raise(signal);
}

} // namespace

void QuitSignals::install(int repeatWindowMilliseconds) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    repeatWindowNanoseconds.store(static_cast<long long>(repeatWindowMilliseconds) * 1'000'000LL);
    // SA_RESTART: a write or read in progress goes on rather than failing with EINTR while the loop winds
    // down.
    for (int signal : {SIGINT, SIGTERM}) {
        setAction(signal, noteQuitSignal, SA_RESTART);
    }
}

void QuitSignals::uninstall() {
    for (int signal : {SIGINT, SIGTERM}) {
        setAction(signal, SIG_DFL, 0);
    }
    receivedSignal.store(0);
    firstSignalNanoseconds.store(0);
}

int QuitSignals::received() {
    return receivedSignal.load();
}

const char* QuitSignals::receivedName() {
    switch (received()) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "";
    }
}

int QuitSignals::exitStatus() {
    const int signal = received();
    return signal == 0 ? 0 : 128 + signal;
}

} // namespace engine
