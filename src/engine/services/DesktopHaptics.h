#pragma once

#include <cstdint>

#include "engine/services/Haptics.h"

namespace engine {

// Desktops have no vibration motor: every pattern is logged ("Haptics: Success") and, where a connected
// game controller can rumble, played as a short rumble. Headless, or before initialise(), it only logs.
class DesktopHaptics : public Haptics {
public:
    explicit DesktopHaptics(bool headless) : headless_(headless) {}
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    // Starts SDL's controller support, unless headless; a second call does nothing.
    void initialise() override;
    void play(HapticPattern pattern) override;

private:
    void rumble(HapticPattern pattern);
    // The first attached controller that can rumble, opened on demand; -1 when there is none.
    int32_t rumbleController();

    bool headless_;
    bool initialised_ = false;
    bool started_ = false;      // SDL's controller support is up
    int32_t controllerId_ = -1; // SDL's instance id of the opened controller
};

} // namespace engine
