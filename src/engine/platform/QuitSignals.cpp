#include "engine/platform/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include <SDL_hints.h>

namespace engine {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

// Constant-initialised, so it is there before any signal can come.
constinit std::atomic<int> receivedSignal{0};

extern "C" void noteQuitSignal(int signal) {
    int none = 0;
    receivedSignal.compare_exchange_strong(none, signal);
}

void setAction(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void QuitSignals::install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SA_RESETHAND: the second signal of a kind takes the default action. SA_RESTART: a write or read in
    // progress goes on rather than failing with EINTR while the loop winds down.
    for (int signal : {SIGINT, SIGTERM}) {
        setAction(signal, noteQuitSignal, SA_RESETHAND | SA_RESTART);
    }
}

void QuitSignals::uninstall() {
    for (int signal : {SIGINT, SIGTERM}) {
        setAction(signal, SIG_DFL, 0);
    }
    receivedSignal.store(0);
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
