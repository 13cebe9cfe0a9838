/*
 * Runs two small effect components in the audio fixture's runtime and checks what is left after a
 * number of steps. DestroyAfter is judged by whether handles to its objects are still valid,
 * PlaySoundOnStart by the play count of its source and by the log.
 */
#include <gtest/gtest.h>

#include "engine/core/loop/Time.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Transform.h"
#include "game/Effects/DestroyAfter.h"
#include "game/Effects/PlaySoundOnStart.h"
#include "support/AudioFixture.h"

namespace {

using audiotest::AudioTest;

class EffectLifetime : public AudioTest {
protected:
    // Runs before each test body, so staticType() has been called for both components before one
    // is added.
    EffectLifetime() {
        Effects::DestroyAfter::staticType();
        Effects::PlaySoundOnStart::staticType();
    }
};

// An effect of 0.49 s stepped at 60 frames a second: alive after frame 29 (0.483 s), gone after frame 30,
// its children with it; a paused game (time scale 0) never ages it.
TEST_F(EffectLifetime, DestroyAfterRemovesTheObjectAndItsChildrenOnceItsSecondsHavePassed) {
    engine::SceneObject* fx = rt().createObject("Explosion");
    engine::SceneObject* smoke = rt().createObject("Smoke");
    smoke->transform().setParent(&fx->transform());
    fx->addComponent<Effects::DestroyAfter>()->seconds = 0.49f;
    // Handles turn false once their object is destroyed, whereas the raw fx and smoke pointers
    // would dangle.
    engine::Handle<engine::SceneObject> root(fx);
    engine::Handle<engine::SceneObject> child(smoke);

    step(29);
    ASSERT_TRUE(root) << "0.483 s in";
    step(1);
    EXPECT_FALSE(root) << "0.5 s in";
    EXPECT_FALSE(child);

    engine::SceneObject* paused = rt().createObject("Paused");
    paused->addComponent<Effects::DestroyAfter>()->seconds = 0.1f;
    engine::Handle<engine::SceneObject> kept(paused);
    // Thirty steps at normal speed would be 0.5 s, five times the limit set here, so surviving
    // them shows that the countdown uses scaled time.
    rt().time().setTimeScale(0.0f);
    step(30);
    EXPECT_TRUE(kept) << "no game time passed";
}

TEST_F(EffectLifetime, PlaySoundOnStartPlaysItsSourceOnceAndWarnsWithoutAClip) {
    engine::AudioSource* source = sourceOn("Boom", constantClip("Boom", 48000, 0.5f));
    source->sceneObject().addComponent<Effects::PlaySoundOnStart>();
    step(10);
    // Ten steps and still one play: the sound is not started again on later frames.
    EXPECT_EQ(source->playCount(), 1);
    EXPECT_TRUE(source->isPlaying());

    engine::AudioSource* silent = sourceOn("Silent");
    silent->sceneObject().addComponent<Effects::PlaySoundOnStart>();
    step(2);
    EXPECT_EQ(silent->playCount(), 0);
    // Two steps but one warning, so the missing clip is reported once and not per frame.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u) << testing::PrintToString(log.texts());
}

} // namespace
