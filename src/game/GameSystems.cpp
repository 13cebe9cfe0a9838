#include "game/GameSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdNetworkSimulator.h"
#include "engine/services/AnalyticsNetworkService.h"
#include "engine/services/HapticsService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/Bot/AutoPlayer.h"
#include "game/Level/LevelLink.h"

namespace game {

void registerSystems(engine::Runtime& runtime) {
    // In layer order; phases run in this order, so the UI's input phase (layout, pointer events) sees
    // the frame's pointer after Input took it, and the UI joins the renderer's overlay when it is made.
    // Animators run after tweens, so a tweened parameter is seen the frame it changes.
    runtime.addSystem<engine::Input>();
    runtime.addSystem<engine::PhysicsWorld>();
    runtime.addSystem<engine::Tweens>();
    runtime.addSystem<engine::AnimationSystem>();
    runtime.addSystem<engine::AudioSystem>();
    runtime.addSystem<engine::Renderer>();
    runtime.addSystem<engine::UiSystem>();
    runtime.addSystem<engine::HapticsService>();
    runtime.addSystem<engine::AdNetworkSimulator>();
    runtime.addSystem<engine::AnalyticsNetworkService>();
    runtime.addSystem<Gameplay::LevelLink>();
    // Last: it plays from what the frame ended with, and its finger reaches Input at the next frame.
    runtime.addSystem<Bot::AutoPlayer>();
}

} // namespace game
