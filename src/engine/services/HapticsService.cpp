/*
 * Holds a runtime's haptics backend, created from its headless setting and replaceable through
 * use().
 */
#include "engine/services/HapticsService.h"

#include "engine/core/loop/Runtime.h"
#include "engine/services/DeviceHaptics.h"

namespace engine {

HapticsService::HapticsService(Runtime& runtime)
    : backend_(DeviceHaptics::create(runtime.settings().headless)) {}

HapticsService& HapticsService::of(Runtime& runtime) {
    return runtime.system<HapticsService>();
}

void HapticsService::use(std::unique_ptr<Haptics> backend) {
    // Null is ignored, because initialise() and play() dereference backend_ unchecked.
    if (backend) {
        backend_ = std::move(backend);
    }
}

} // namespace engine
