#include "game/GameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AdNetworkSimulator.h"
#include "engine/services/AnalyticsNetworkService.h"
#include "engine/services/HapticsService.h"
#include "engine/tween/Tweens.h"

namespace game {

void registerSystems(engine::Runtime& runtime) {
    // Animation, render and UI take their places between these once their layers exist.
    runtime.addSystem<engine::Input>();
    runtime.addSystem<engine::PhysicsWorld>();
    runtime.addSystem<engine::Tweens>();
    runtime.addSystem<engine::AudioSystem>();
    runtime.addSystem<engine::HapticsService>();
    runtime.addSystem<engine::AdNetworkSimulator>();
    runtime.addSystem<engine::AnalyticsNetworkService>();
}

} // namespace game
