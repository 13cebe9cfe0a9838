#pragma once

#include "engine/services/Haptics.h"

namespace engine {

// A phone's browser: every pattern is logged ("Haptics: Success") and played as a vibration of the
// pattern's length where the browser can vibrate (navigator.vibrate); elsewhere it is only logged.
class BrowserHaptics : public Haptics {
public:
    void initialise() override {}
    void play(HapticPattern pattern) override;
};

} // namespace engine
