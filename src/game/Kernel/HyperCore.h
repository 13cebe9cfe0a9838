#pragma once

#include <cstdint>

#include "engine/core/loop/Routine.h"
#include "engine/core/objects/Handle.h"
#include "engine/services/HapticPattern.h"
#include "game/Kernel/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Kernel {

// Application-wide services: the click sound with an optional vibration, a vibration alone, and a sound
// played once, now or after a delay. Placed in the boot scene on an object that also carries the audio
// source whose clip is the click sound.
class HyperCore : public Singleton<HyperCore> {
    ENGINE_TYPE(HyperCore, Kernel::Singleton<HyperCore>)

public:
    using HapticPattern = engine::HapticPattern;

    int32_t TargetFrameRate = 60;

    // Asks the engine for TargetFrameRate, then starts the haptics.
    void OnCreate() override;

    // Plays a haptic pattern (numbers 0..6; others are logged and ignored).
    static void Vibrate(int type);
    static void Vibrate(HapticPattern type) { Vibrate(static_cast<int>(type)); }
    // Restarts the click sound on the instance's audio source, then vibrates if asked.
    static void Click(bool vibrate, int vibrationType);
    static void Click(bool vibrate, HapticPattern vibrationType) {
        Click(vibrate, static_cast<int>(vibrationType));
    }
    // Plays `clip` once over whatever the instance's audio source plays: now when `delay` <= 0, else after
    // `delay` seconds of game time (a paused game waits).
    static void Play(engine::AudioClip* clip, float delay);

private:
    static void describe(engine::TypeBuilder<HyperCore>& t);
    // The audio source beside this component; null, with an error naming `service`, when there is none.
    engine::AudioSource* audioSource(const char* service) const;
    void PlayOnce(engine::AudioClip* clip) const;
    engine::Routine PlayAfter(engine::Handle<engine::AudioClip> clip, float delay);
};

} // namespace Kernel
