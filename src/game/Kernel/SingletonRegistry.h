#pragma once

namespace Kernel {

// The reset hooks of every singleton type that has been used, so start-up can make them all forget their
// instances before the boot scene loads.
class SingletonRegistry {
public:
    static void add(void (*forget)());
    // Runs every registered hook.
    static void resetAll();
};

} // namespace Kernel
