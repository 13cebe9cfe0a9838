/*
 * Plays small levels built by the LevelGame fixture and checks how LevelController turns deaths
 * into the end of a level. Enemies and the agent raise OnKilled, the controller counts the enemies
 * left, and the outcome shows in the model's state, level number and coins. The first report that
 * ends the level decides its state and banks the coins; later ones change neither. State changes
 * also travel back: the enemies wake when the game begins, and they and the agent stop when it
 * ends. Levels lacking an agent or a LevelController are ended by console commands.
 */
#include "game/Level/LevelController.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiText.h"
#include "game/Level/GameScore.h"

namespace {

using Gameplay::AgentController;
using Gameplay::EnemyController;
using Models::GameState;
using ::testing::Contains;
using ::testing::HasSubstr;

// Raises deaths from inside one physics step, in the order given, as explosions and bullets do.
class SameStepDeaths : public engine::Component {
    ENGINE_TYPE_INLINE(SameStepDeaths, engine::Component)

public:
    EnemyController* enemy = nullptr;
    AgentController* agent = nullptr;
    bool agentFirst = false;
    // Keeps the deaths to a single physics step, as more than one may run while the test advances
    // its frames.
    bool done = false;

    void OnPhysicsStep() override {
        if (done) {
            return;
        }
        done = true;
        if (agentFirst) {
            agent->Kill();
        }
        // Centred on the enemy's own position, so distance cannot spare it, and the death takes
        // the same route as in a real explosion.
        enemy->OnExploded(enemy->transform().position(), 10.0f, 3.0f);
        if (!agentFirst) {
            agent->Kill();
        }
    }
    static void describe(engine::TypeBuilder<SameStepDeaths>&) {}
};

// The "GameStateChanged ..." lines of a log.
std::vector<std::string> stateLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& text : log.texts()) {
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // prefix test.
        if (text.rfind("GameStateChanged ", 0) == 0) {
            out.push_back(text);
        }
    }
    return out;
}

using LevelControllerTest = LevelGame;

TEST_F(LevelControllerTest, TakesTheControllerTheAgentAndTheActiveEnemiesBeforeTheFirstFrame) {
    engine::LogCapture log;
    play({.enemies = 3, .inactiveEnemies = 1});
    EXPECT_THAT(stateLines(log), ::testing::ElementsAre("GameStateChanged StartMenu"))
        << "it listens from before the level's start menu";
    Gameplay::LevelController& level = referee();
    EXPECT_EQ(level.gameController.get(), &controller());
    EXPECT_EQ(level.player.get(), agent());
    ASSERT_EQ(level.enemies.size(), 3u) << "the inactive enemy is not counted";
    EXPECT_EQ(level.AliveEnemiesNum(), 3);
    for (const auto& enemy : level.enemies) {
        EXPECT_TRUE(enemy->sceneObject().activeInHierarchy());
        // A single listener means a single report per death. A second subscription would count one
        // enemy twice and win the level too early.
        EXPECT_EQ(enemy->OnKilled.count(), 1u);
    }
    EXPECT_EQ(agent()->OnKilled.count(), 1u);
    EXPECT_EQ(level.GetLevelNum(), 0);
    // Scripts and the bot read the count through the field table.
    const engine::FieldInfo* alive = level.typeInfo().findField("aliveEnemiesNum");
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(alive->get(level).as<int32_t>(), 3);
    EXPECT_FALSE(alive->set) << "read-only";
}

TEST_F(LevelControllerTest, TheLastOfThreeDeathsWinsAndAFourthReportsNothing) {
    play({.enemies = 3});
    controller().BeginGame();
    auto all = enemies();
    blowUp(*all[0]);
    blowUp(*all[1]);
    blowUp(*all[1]); // a second explosion on the same enemy is no second death
    EXPECT_EQ(model().State, GameState::Game);
    // Two of three are dead and one is left: a kill by itself pays nothing, the coins come with
    // the end of the level.
    EXPECT_EQ(model().LevelMoney, 0);
    blowUp(*all[2]);
    EXPECT_EQ(model().State, GameState::LevelCompleted);
    EXPECT_EQ(model().Level, 1);
    EXPECT_EQ(model().Money, 10);
    // A fourth report (an enemy that came back) is not a second victory: no coins either.
    all[0]->OnKilled.raise(*all[0]);
    // The count is not held at zero: 3 - 3 - 1 = -1. The win belongs to reaching exactly 0, so
    // going below it does not report again; a second report would have raised LevelMoney to 20.
    EXPECT_EQ(referee().AliveEnemiesNum(), -1);
    EXPECT_EQ(model().LevelMoney, 10);
    EXPECT_EQ(model().Level, 1);
}

TEST_F(LevelControllerTest, TheAgentDyingAfterTheLastEnemyKeepsTheVictoryAndAddsTheFixedCoins) {
    play({.enemies = 1});
    controller().BeginGame();
    blowUp(*enemies()[0]);
    ASSERT_EQ(model().State, GameState::LevelCompleted);
    agent()->Kill();
    EXPECT_EQ(model().State, GameState::LevelCompleted);
    // 10 from the victory and 10 from the agent's death. The level's coins still grow after the
    // end, but the banked Money stays at the 10 of the first report.
    EXPECT_EQ(model().LevelMoney, 20);
    EXPECT_EQ(model().Money, 10) << "only the first report banks";
    EXPECT_EQ(model().Level, 1);
}

TEST_F(LevelControllerTest, InOnePhysicsStepTheFirstDeathReportedDecides) {
    // agent dies first, the state it leaves
    const std::pair<bool, GameState> cases[] = {{false, GameState::LevelCompleted},
                                                {true, GameState::LevelFailed}};
    for (const auto& [agentFirst, expected] : cases) {
        SCOPED_TRACE(agentFirst ? "agent first" : "enemy first");
        // Started anew in each pass, so the second order of deaths does not meet a level that has
        // already ended.
        play({.enemies = 1});
        controller().BeginGame();
        auto* deaths = rt().createObject("Deaths")->addComponent<SameStepDeaths>();
        deaths->enemy = enemies()[0];
        deaths->agent = agent();
        deaths->agentFirst = agentFirst;
        // The deaths happen inside OnPhysicsStep, so frames must pass first; the check of done
        // confirms that a step really ran.
        frames(3);
        ASSERT_TRUE(deaths->done);
        EXPECT_EQ(model().State, expected);
        EXPECT_EQ(model().LevelMoney, 20) << "both reports add the fixed coins";
    }
}

TEST_F(LevelControllerTest, TheAgentsDeathLosesTheLevelWhateverTheEnemies) {
    play({.enemies = 2});
    controller().BeginGame();
    // Only one of the two enemies dies, so the level is not yet won and no coins are added. The 10
    // expected below come from the loss alone.
    blowUp(*enemies()[0]);
    agent()->Kill();
    EXPECT_EQ(model().State, GameState::LevelFailed);
    EXPECT_EQ(model().Level, 0);
    EXPECT_EQ(model().LevelMoney, 10);
    EXPECT_FALSE(agent()->canMove) << "the end of the game reaches the agent";
}

TEST_F(LevelControllerTest, ALevelWithoutEnemiesEndsOnlyByTheAgentsDeath) {
    play({});
    // Zero from the start is not a victory, since the count is judged when a death is reported and
    // not on each frame. The 120 frames below confirm that the game goes on.
    EXPECT_EQ(referee().AliveEnemiesNum(), 0);
    controller().BeginGame();
    frames(120);
    EXPECT_EQ(model().State, GameState::Game);
    // Falling off the level is a death too.
    agent()->movement->transform().setPosition({0.0f, -20.0f, 0.0f});
    // The fall is noticed while frames run, not at the moment the position is set.
    frames(2);
    EXPECT_TRUE(agent()->isDead());
    EXPECT_EQ(model().State, GameState::LevelFailed);
}

TEST_F(LevelControllerTest, LogsEveryStateAndActsOnlyOnTheGameAndItsEnd) {
    play({.enemies = 2});
    using EnemyState = EnemyController::State;
    // Reads the enemies afresh on each call, so every check sees their states at that moment.
    auto enemyStates = [this] {
        std::vector<EnemyState> out;
        for (const auto* e : enemies()) {
            out.push_back(e->state());
        }
        return out;
    };
    // Started after play, so the StartMenu line written while the level loads is not in the
    // expected list.
    engine::LogCapture log;
    controller().Shop();
    controller().StartMenu();
    EXPECT_TRUE(agent()->canMove) << "the shop and the start menu only write the line";
    EXPECT_THAT(enemyStates(), ::testing::Each(EnemyState::None));
    controller().BeginGame();
    EXPECT_TRUE(agent()->canMove) << "the agent hears nothing when the game begins";
    EXPECT_THAT(enemyStates(), ::testing::Each(EnemyState::Idle)) << "the enemies wake";
    // Nobody has died here, so the agent and the enemies stop because of the state change itself
    // and not because of a death.
    controller().FinishLevel(false, 1);
    EXPECT_FALSE(agent()->canMove);
    EXPECT_THAT(enemyStates(), ::testing::Each(EnemyState::None)) << "the enemies stand down";
    EXPECT_THAT(stateLines(log),
                ::testing::ElementsAre("GameStateChanged Shop", "GameStateChanged StartMenu",
                                       "GameStateChanged Game", "GameStateChanged LevelFailed"));
}

TEST_F(LevelControllerTest, AnUnloadedLevelNoLongerHearsTheModel) {
    play({.enemies = 1});
    controller().BeginGame();
    command("Lose level");
    controller().RestartLevel(false);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    // Begins only after the reload, so it holds just the next state change. If the old level's
    // controller were still listening, the line would appear twice.
    engine::LogCapture log;
    controller().BeginGame();
    EXPECT_THAT(stateLines(log), ::testing::ElementsAre("GameStateChanged Game"))
        << "only the new level's referee answers";
}

TEST_F(LevelControllerTest, GameScoreShowsTheModelsScore) {
    play({.enemies = 1, .score = true});
    auto* label = rt().findObject("Score")->getComponent<engine::UiText>();
    controller().BeginGame();
    frames(30);
    EXPECT_EQ(label->text(), "0") << "nothing in a level adds to the score";
    model().SetScore(42);
    // The label follows the model during a frame, so its text is not yet due right after SetScore.
    frames(1);
    EXPECT_EQ(label->text(), "42");
}

// Levels the referee cannot judge by play still end through the console.
TEST_F(LevelControllerTest, ALevelWithoutAgentOrRefereeSaysSoAndTheConsoleStillEndsIt) {
    // what the level lacks, the line logged at its load, the console command, the state it leads to
    struct Case {
        TestLevel level;
        const char* line;
        const char* command;
        GameState state;
    };
    const Case cases[] = {
        {{.agent = false, .enemies = 1},
         "LevelController: no agent in Level1; the level can be left through the console",
         "Win level",
         GameState::LevelCompleted},
        {{.agent = false, .enemies = 1},
         "LevelController: no agent in Level1; the level can be left through the console",
         "Lose level",
         GameState::LevelFailed},
        {{.referee = false, .enemies = 1},
         "Game: the level scene Level1 has no LevelController; it ends only through the console",
         "Win level",
         GameState::LevelCompleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.line);
        // Must exist before play, because the line about what the level lacks is written while the
        // level loads.
        engine::LogCapture log;
        play(c.level);
        const std::vector<std::string> texts = log.texts();
        // Counts whole lines, so a repeated message fails as well as a missing or differently
        // worded one.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(c.line)), 1)
            << ::testing::PrintToString(texts);
        controller().BeginGame();
        frames(5);
        command(c.command);
        EXPECT_EQ(model().State, c.state);
        // Called after a lost level as well as after a won one: each case must lead on to the next
        // start menu.
        controller().NextLevel(false);
        ASSERT_TRUE(runUntil(GameState::StartMenu, 30)) << "the next level loads";
    }
}

} // namespace
