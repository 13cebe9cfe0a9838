#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHash.h"
#include "engine/tween/Tweens.h"
#include "support/HeadlessGame.h"

namespace {

using BootScene = HeadlessGame;

TEST_F(BootScene, BootsAndMakesTheLevelSceneActive) {
    engine::LogCapture log;
    engine::Scene* bootScene = boot();
    ASSERT_NE(bootScene, nullptr);
    EXPECT_EQ(rt().activeScene(), bootScene);

    frames(3);

    ASSERT_EQ(rt().loadedSceneCount(), 2u);
    engine::Scene* level = rt().activeScene();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level1");
    EXPECT_EQ(level->buildIndex(), 1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());

    // Template instances are expanded with their own names and children.
    engine::SceneObject* crate = rt().findObject("Crate B");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->scene(), level);
    EXPECT_EQ(crate->tag(), "Prop");
    EXPECT_NE(crate->transform().find("Lid"), nullptr);
    EXPECT_NEAR(crate->transform().eulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(BootScene, SameSeedSameState) {
    // A shake draws from the shared generator every step, so the fingerprint depends on the seed.
    auto run = [this](uint64_t seed) {
        restart(seed);
        boot();
        frames(2);
        engine::SceneObject* crate = rt().findObject("Crate A");
        EXPECT_NE(crate, nullptr);
        if (crate) {
            engine::Tweens::of(rt()).shakePosition(crate->transform(), glm::vec3(1.0f), 10.0f, 50);
        }
        frames(60);
        return engine::StateHash::of(rt());
    };
    uint64_t first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

} // namespace
