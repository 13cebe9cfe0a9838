/*
 * Serves sound and vibration requests that arrive as static calls from anywhere in the game. Sound
 * goes through the singleton instance, because the AudioSource sits on its object, while vibration
 * goes straight to the haptics service that OnCreate has started. Click and PlayOnce share one
 * lookup of the source, which logs when it is absent.
 */
#include "game/Kernel/HyperCore.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/services/HapticsService.h"

namespace Kernel {

ENGINE_DEFINE_TYPE(HyperCore)

void HyperCore::describe(engine::TypeBuilder<HyperCore>& t) {
    t.field("TargetFrameRate", &HyperCore::TargetFrameRate);
}

void HyperCore::OnCreate() {
    runtime().time().setTargetFrameRate(TargetFrameRate);
    engine::HapticsService::of(runtime()).initialise();
}

void HyperCore::Vibrate(int type) {
    auto pattern = engine::hapticPatternOf(type);
    if (!pattern) {
        engine::Log::error("HyperCore: " + std::to_string(type) +
                           " is not a haptic pattern; nothing vibrates");
        return;
    }
    // A static method has no component to ask for its runtime, so the current one is used and no
    // instance is needed.
    engine::HapticsService::of(engine::Runtime::current()).play(*pattern);
}

void HyperCore::Click(bool vibrate, int vibrationType) {
    // A missing audio source costs the sound only: the vibration is a service of its own.
    if (engine::AudioSource* source = Instance()->audioSource("the click sound")) {
        source->play();
    }
    if (vibrate) {
        Vibrate(vibrationType);
    }
}

void HyperCore::Play(engine::AudioClip* clip, float delay) {
    if (!clip) {
        engine::Log::warning("HyperCore: Play without a clip; nothing plays");
        return;
    }
    HyperCore* core = Instance();
    if (delay > 0.0f) {
        // The raw pointer goes into a Handle because the clip may be destroyed while the routine
        // waits.
        core->startRoutine(core->PlayAfter(engine::Handle<engine::AudioClip>(clip), delay));
    } else {
        core->PlayOnce(clip);
    }
}

engine::AudioSource* HyperCore::audioSource(const char* service) const {
    engine::AudioSource* source = getComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::error("HyperCore: no AudioSource on '" + sceneObject().name() + "'; " + service +
                           " is not played");
    }
    return source;
}

void HyperCore::PlayOnce(engine::AudioClip* clip) const {
    if (engine::AudioSource* source = audioSource("the sound")) {
        source->playOneShot(clip);
    }
}

// Both the clip and the audio source are checked after the wait. A clip that is gone by then is
// skipped silently, a missing source is logged.
engine::Routine HyperCore::PlayAfter(engine::Handle<engine::AudioClip> clip, float delay) {
    co_await engine::wait::Seconds{delay};
    if (clip) {
        PlayOnce(clip.get());
    }
}

} // namespace Kernel
