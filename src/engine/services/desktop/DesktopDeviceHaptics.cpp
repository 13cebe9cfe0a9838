/*
 * Defines DeviceHaptics::create for desktop builds, handing the headless flag to DesktopHaptics.
 */
#include "engine/services/DesktopHaptics.h"
#include "engine/services/DeviceHaptics.h"

namespace engine {

std::unique_ptr<Haptics> DeviceHaptics::create(bool headless) {
    return std::make_unique<DesktopHaptics>(headless);
}

} // namespace engine
