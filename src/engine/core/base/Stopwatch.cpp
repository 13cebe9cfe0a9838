#include "engine/core/base/Stopwatch.h"

#include <atomic>

namespace engine {

namespace {

// Atomic: a stopwatch may run on a worker thread (asset loading).
constinit std::atomic<bool> frozenFlag{false};

} // namespace

Stopwatch::Stopwatch() : start_(std::chrono::steady_clock::now()) {}

double Stopwatch::seconds() const {
    if (frozen()) {
        return 0.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Stopwatch::freeze(bool frozen) {
    frozenFlag.store(frozen);
}

bool Stopwatch::frozen() {
    return frozenFlag.load();
}

} // namespace engine
