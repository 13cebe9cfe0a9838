#pragma once

#include "engine/services/HapticPattern.h"

namespace engine {

// A haptics backend: the device's vibration, a controller's rumble, or a recorder in tests.
class Haptics {
public:
    virtual ~Haptics() = default;
    // The start-up call for devices that need one; calling it again does nothing.
    virtual void initialise() = 0;
    // Plays one pattern; a device without haptics does what it can and never fails.
    virtual void play(HapticPattern pattern) = 0;
};

} // namespace engine
