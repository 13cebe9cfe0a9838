#include <gtest/gtest.h>

#include "engine/core/data/Assets.h"
#include "engine/core/objects/Handle.h"
#include "game/Controllers/GameController.h"
#include "game/Effects/GameStateSound.h"
#include "game/Models/GameModel.h"
#include "support/AudioFixture.h"

namespace {

using audiotest::AudioTest;
using Models::GameState;

// A game controller with its model (no level loader: the model's state is set by the test) and the
// sound object of a level, created after it as a level scene's objects are.
class GameStateSoundTest : public AudioTest {
protected:
    void build(bool withController = true) {
        model = rt().assets().add<Models::GameModel>("GameModel");
        if (withController) {
            engine::SceneObject* game = rt().createObject("Game");
            game->setActive(false);
            game->addComponent<Controllers::GameController>()->gameModel = model;
            game->setActive(true);
        }
        source = sourceOn("Level Sounds");
        sound = source->sceneObject().addComponent<Effects::GameStateSound>();
        sound->victorySound = constantClip("Victory", 48000, 0.25f);
        sound->defeatSound = constantClip("Defeat", 48000, 0.5f);
        step(); // it subscribes when it starts
    }

    void enter(GameState state) {
        model->State = state;
        model->StateChangedEvent.raise();
    }

    Models::GameModel* model = nullptr;
    engine::AudioSource* source = nullptr;
    Effects::GameStateSound* sound = nullptr;
};

TEST_F(GameStateSoundTest, PlaysTheJingleOfTheEndOnceWhenTheStateBecomesIt) {
    struct Case {
        GameState end;
        bool withVictory;
        bool withDefeat;
        int played;
    };
    // A missing clip is the only thing that tells which one was played: the end's own clip alone counts.
    const Case cases[] = {
        {GameState::LevelCompleted, true, false, 1},
        {GameState::LevelCompleted, false, true, 0},
        {GameState::LevelFailed, false, true, 1},
        {GameState::LevelFailed, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        runtime = std::make_unique<engine::Runtime>();
        runtime->addSystem<engine::AudioSystem>();
        build();
        if (!c.withVictory) {
            sound->victorySound = nullptr;
        }
        if (!c.withDefeat) {
            sound->defeatSound = nullptr;
        }
        enter(GameState::StartMenu);
        enter(GameState::Game);
        EXPECT_EQ(source->oneShotCount(), 0) << "nothing before the end";
        enter(c.end);
        EXPECT_EQ(source->oneShotCount(), c.played);
        enter(c.end); // raised again without a change
        EXPECT_EQ(source->oneShotCount(), c.played);
        step();
        EXPECT_EQ(source->isPlaying(), c.played > 0);
    }
}

TEST_F(GameStateSoundTest, LeavesTheModelWhenDestroyedAndStaysSilentWithoutAController) {
    build();
    const size_t subscribed = model->StateChangedEvent.count();
    engine::Handle<engine::SceneObject> object(&source->sceneObject());
    rt().destroy(object.get());
    step();
    ASSERT_FALSE(object);
    EXPECT_EQ(model->StateChangedEvent.count(), subscribed - 1);
    enter(GameState::LevelCompleted); // must not reach the destroyed component

    runtime = std::make_unique<engine::Runtime>();
    runtime->addSystem<engine::AudioSystem>();
    build(false);
    enter(GameState::LevelCompleted);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u) << testing::PrintToString(log.texts());
}

} // namespace
