/*
 * Logs haptic patterns and, once SDL's controller support is up, plays them as rumble on a game
 * controller. play() passes the pattern to rumble(), which picks motor strengths by pattern number
 * and asks rumbleController() for a device. The opened controller is remembered by instance id
 * between calls, so the device search runs again only when it is gone.
 */
#include "engine/services/DesktopHaptics.h"

#include <SDL.h>

#include <iterator>

#include "engine/core/base/Log.h"

namespace engine {

namespace {

struct Rumble {
    Uint16 low;  // the heavy motor
    Uint16 high; // the light motor
};

// By pattern number: taps are light, impacts grow with their weight (lengths: hapticPatternMilliseconds).
constexpr Rumble rumbles[] = {
    {0x0000, 0x2000}, // Selection
    {0x3000, 0x6000}, // Success
    {0x5000, 0x5000}, // Warning
    {0x8000, 0x4000}, // Failure
    {0x2000, 0x3000}, // LightImpact
    {0x5000, 0x6000}, // MediumImpact
    {0xA000, 0x9000}, // HeavyImpact
};

} // namespace

DesktopHaptics::~DesktopHaptics() {
    if (!started_) {
        return;
    }
    // Closed before the subsystem quits, while SDL can still look the id up.
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(controllerId_)) {
        SDL_GameControllerClose(c);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::initialise() {
    if (initialised_) {
        return;
    }
    // Set before the outcome is known, so a failed start is not retried.
    initialised_ = true;
    if (headless_) {
        return;
    }
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) {
        Log::info(std::string("Haptics: no controller support (") + SDL_GetError() +
                  "); patterns are only logged");
    }
}

void DesktopHaptics::play(HapticPattern pattern) {
    Log::info("Haptics: " + hapticPatternName(pattern));
    if (started_) {
        rumble(pattern);
    }
}

void DesktopHaptics::rumble(HapticPattern pattern) {
    const auto index = static_cast<size_t>(pattern);
    if (index >= std::size(rumbles)) {
        return;
    }
    // With no usable controller the id is -1, which SDL matches to nothing, so c is null and the
    // pattern stays logged only.
    SDL_GameController* c = SDL_GameControllerFromInstanceID(rumbleController());
    if (c) {
        // HeavyImpact (6) gives 0xA000 low and 0x9000 high for 60 ms.
        const Rumble& r = rumbles[index];
        SDL_GameControllerRumble(c, r.low, r.high, hapticPatternMilliseconds(pattern));
    }
}

int32_t DesktopHaptics::rumbleController() {
    SDL_GameController* open = SDL_GameControllerFromInstanceID(controllerId_);
    if (open && SDL_GameControllerGetAttached(open)) {
        return controllerId_;
    }
    if (open) {
        SDL_GameControllerClose(open); // unplugged
    }
    controllerId_ = -1;
    SDL_GameControllerUpdate(); // notice controllers plugged in since the last look
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
            // Keeps the instance id because the device index i can shift as controllers come and
            // go.
            controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            return controllerId_;
        }
        if (c) {
            SDL_GameControllerClose(c);
        }
    }
    return -1;
}

} // namespace engine
