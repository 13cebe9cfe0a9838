/*
 * Checks the binding that turns game state changes into analytics events. A test changes the game
 * model, the model raises its state event, the binding reads state and level and calls the
 * analytics facade, and the fixture collects the strings that reach the network. The binding
 * subscribes when its object becomes active, so model and facade must be in place before that.
 * Destroying it ends the subscription.
 */
#include "game/Kernel/Analysis/HyperAnalytics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "game/Models/GameModel.h"
#include "support/AnalyticsFixture.h"

namespace {

using namespace analyticstest;
using Models::GameState;

// The boot scene's order: the game controller with its model, the analytics facade, then the binding.
class HyperAnalyticsTest : public AnalyticsTest {
protected:
    void build(bool withModel = true) {
        startRuntime();
        gameModel = runtime->assets().add<Models::GameModel>("GameModel");
        addAnalytics();
        engine::SceneObject* object = runtime->createObject("Hyper Analytics");
        // Kept inactive until both references are set, because the binding looks for its model on
        // activation and subscribes there.
        object->setActive(false);
        binding = object->addComponent<HyperAnalytics>();
        binding->Analytics = analytics;
        // Without the model only the binding's field is null. The fixture's own pointer stays
        // valid, so a test can still raise the event and see that nobody reacts.
        binding->gameModel = withModel ? gameModel : nullptr;
        object->setActive(true);
        // Discards what starting the analytics sent, so tests compare only the events they cause.
        take();
    }

    // Writes the state directly instead of playing up to it. The level stays as the test set it,
    // and states that normal play seldom reaches can be tried too.
    void enter(GameState state) {
        gameModel->State = state;
        gameModel->StateChangedEvent.raise();
    }

    Models::GameModel* gameModel = nullptr;
    HyperAnalytics* binding = nullptr;
};

TEST_F(HyperAnalyticsTest, EveryStateMapsToItsCall) {
    build();
    ASSERT_EQ(binding->gameModel, gameModel);
    EXPECT_EQ(HyperAnalytics::Instance(), binding);
    // (state entered with Level 4, what reaches the network)
    const std::vector<std::pair<GameState, Strings>> cases = {
        {GameState::Loading, {}},
        {GameState::StartMenu, {}},
        {GameState::TutorialStep1Started, {"design Tutorial:1:Started 0"}},
        {GameState::TutorialStep1Completed, {"design Tutorial:1:Completed 0"}},
        {GameState::TutorialStep1Failed, {"design Tutorial:1:Failed"}},
        {GameState::TutorialStep2Started, {"design Tutorial:2:Started 0"}},
        {GameState::TutorialStep2Completed, {"design Tutorial:2:Completed 0"}},
        {GameState::TutorialStep2Failed, {"design Tutorial:2:Failed"}},
        {GameState::Game, {"progression Start Level 4", "design Levels:4:Started 0"}},
        {GameState::LevelFailed, {"progression Fail Level 4", "design Levels:4:Failed"}},
        // A victory has already advanced the model to the next level.
        {GameState::LevelCompleted, {"progression Complete Level 3", "design Levels:3:Completed 0"}},
        {GameState::ItemUnlocked, {}},
        {GameState::Advertisement, {}},
        {GameState::Shop, {}},
        {GameState::Unknown, {}},
    };
    // Stays 4 for the whole table, so the completed state is reported as 4 - 1 = 3 and the started
    // and failed states as 4. The clock is not moved, which is why the numbers after the events
    // are 0.
    gameModel->Level = 4;
    for (const auto& [state, sent] : cases) {
        enter(state);
        EXPECT_EQ(take(), sent) << static_cast<int>(state);
    }
}

TEST_F(HyperAnalyticsTest, AVictoryOnLevelThreeIsReportedAsLevelThree) {
    build();
    gameModel->Level = 3;
    gameModel->BeginGame(3);
    advance(42);
    // Winning raises Level from 3 to 4 before the binding reports, so it has to subtract one to
    // name the level that was played.
    gameModel->FinishLevel(true, 1);
    ASSERT_EQ(gameModel->Level, 4);
    // Tutorial steps end in Game, so their completion is never reported and a level start is.
    gameModel->BeginTutorialStep1();
    gameModel->FinishTutorialStep1();
    // The trailing number is not time spent in the level: level 4 has only just started and still
    // reports 42, the seconds by which the test moved the clock.
    EXPECT_THAT(take(), ElementsAre("progression Start Level 3", "design Levels:3:Started 0",
                                    "progression Complete Level 3", "design Levels:3:Completed 42",
                                    "design Tutorial:1:Started 42", //
                                    "progression Start Level 4", "design Levels:4:Started 42"));
}

TEST_F(HyperAnalyticsTest, StopsListeningWhenDestroyed) {
    build();
    // Taken before the destruction and compared as a difference, so the test does not depend on
    // how many other listeners the model has.
    const size_t subscribed = gameModel->StateChangedEvent.count();
    runtime->destroyImmediate(&binding->sceneObject());
    EXPECT_EQ(gameModel->StateChangedEvent.count(), subscribed - 1);
    enter(GameState::Game);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(HyperAnalyticsTest, WithoutAGameModelItLogsWhyAndReportsNothing) {
    // Has to exist before build, because the message is logged while the object is being
    // activated.
    engine::LogCapture log;
    build(false);
    EXPECT_EQ(gameModel->StateChangedEvent.count(), 0u);
    enter(GameState::Game);
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_THAT(
        log.texts(),
        Contains("HyperAnalytics: no gameModel set on 'Hyper Analytics'; level and tutorial events are "
                 "not reported"));
}

} // namespace
