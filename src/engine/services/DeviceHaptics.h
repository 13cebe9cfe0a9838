#pragma once

#include <memory>

#include "engine/services/Haptics.h"

namespace engine {

// The haptics of the device the build runs on: a desktop's (DesktopHaptics: logged, and a controller's
// rumble) or a browser's (BrowserHaptics: logged, and the phone's vibration). Each build links one
// (desktop/ or browser/).
class DeviceHaptics {
public:
    static std::unique_ptr<Haptics> create(bool headless);
};

} // namespace engine
