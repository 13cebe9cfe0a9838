/*
 * Collects the reset function of each singleton type, without duplicates, and runs them all on
 * request.
 */
#include "game/Kernel/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Kernel {

namespace {

struct Hooks {
    std::mutex lock;
    std::vector<void (*)()> forget;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

} // namespace

void SingletonRegistry::add(void (*forget)()) {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    if (std::find(h.forget.begin(), h.forget.end(), forget) == h.forget.end()) {
        h.forget.push_back(forget);
    }
}

void SingletonRegistry::resetAll() {
    // The hooks run from a copy with this lock released. Each hook takes its type's own lock, and
    // Instance holds that lock while calling add, so keeping both here could deadlock.
    std::vector<void (*)()> copy;
    {
        Hooks& h = hooks();
        std::lock_guard guard(h.lock);
        copy = h.forget;
    }
    for (auto fn : copy) {
        fn();
    }
}

} // namespace Kernel
