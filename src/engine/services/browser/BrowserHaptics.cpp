#include "engine/services/browser/BrowserHaptics.h"

#include <emscripten/emscripten.h>

#include "engine/core/base/Log.h"
#include "engine/services/DeviceHaptics.h"

// Browsers without vibration (desktops, iOS) have no navigator.vibrate; one that refuses it (no gesture
// yet) returns false. Neither is an error.
// clang-format off
EM_JS(void, rollbomb_vibrate, (int milliseconds), {
    if (typeof navigator !== 'undefined' && navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

namespace engine {

void BrowserHaptics::play(HapticPattern pattern) {
    Log::info("Haptics: " + hapticPatternName(pattern));
    rollbomb_vibrate(static_cast<int>(hapticPatternMilliseconds(pattern)));
}

std::unique_ptr<Haptics> DeviceHaptics::create(bool) {
    return std::make_unique<BrowserHaptics>();
}

} // namespace engine
