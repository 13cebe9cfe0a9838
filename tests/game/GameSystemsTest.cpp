#include "game/GameSystems.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdNetworkSimulator.h"
#include "engine/services/AnalyticsNetworkService.h"
#include "engine/services/HapticsService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/Bot/AutoPlayer.h"
#include "game/GameBoot.h"

namespace {

// Every layer's system is there from boot, before any frame: the audio device is open by then, so the
// first sound of the game never opens it in the middle of a frame.
TEST(GameSystems, EveryLayerIsRegisteredAtBootWithTheAudioDeviceOpen) {
    engine::LogCapture log;
    engine::Runtime rt;
    game::registerSystems(rt);
    EXPECT_EQ(rt.systemCount(), 12u);
    EXPECT_NE(rt.findSystem<engine::Input>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::PhysicsWorld>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::Tweens>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::AnimationSystem>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::Renderer>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::UiSystem>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::HapticsService>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::AdNetworkSimulator>(), nullptr);
    EXPECT_NE(rt.findSystem<engine::AnalyticsNetworkService>(), nullptr);
    ASSERT_NE(rt.findSystem<Bot::AutoPlayer>(), nullptr);
    EXPECT_FALSE(rt.findSystem<Bot::AutoPlayer>()->on());
    const auto* audio = rt.findSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(rt.time().frameCount(), 0);
    EXPECT_TRUE(log.contains("Audio: sdl (dummy)"));
    EXPECT_EQ(audio->backend().name(), "sdl (dummy)");
}

// The game boot registers them when the program has not; it never registers them a second time.
TEST(GameSystems, TheGameBootRegistersThemOnce) {
    engine::LogCapture log;
    {
        engine::Runtime rt;
        rt.setBuildList({"scenes/NoSuchBoot.json"});
        game::startGame(rt); // the boot scene cannot load; the systems are there all the same
        EXPECT_EQ(rt.systemCount(), 12u);
    }
    engine::Runtime rt;
    rt.setBuildList({"scenes/NoSuchBoot.json"});
    game::registerSystems(rt);
    game::startGame(rt);
    EXPECT_EQ(rt.systemCount(), 12u);
}

} // namespace
