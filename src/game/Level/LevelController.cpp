/*
 * Turns deaths into a level result and passes the model's state changes on to the characters.
 * OnStart gathers the link, the follower, the agent and the enemies and subscribes to them; a
 * decisive death then goes through reportEnd to the link's LevelFinished event. The characters are
 * not stopped at that point: they hear of the end when the model enters LevelCompleted or
 * LevelFailed and GameStateChanged runs.
 */
#include "game/Level/LevelController.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/EnumInfo.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Level/LevelLink.h"
#include "game/Models/GameModel.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(LevelController)

void LevelController::describe(engine::TypeBuilder<LevelController>& t) {
    using engine::FieldFlag::ReadOnly;
    t.field("gameController", &LevelController::gameController, ReadOnly)
        .field("player", &LevelController::player, ReadOnly)
        .field("enemies", &LevelController::enemies, ReadOnly);
    // Read-only, for scripts, the console, the state hash and the bot.
    t.property("aliveEnemiesNum", &LevelController::AliveEnemiesNum);
    t.property("levelNum", &LevelController::GetLevelNum);
}

int32_t LevelController::GetLevelNum() const {
    // Reads 0 before OnStart has taken the model too, so a caller that needs the real level must
    // wait until this component has started, as Tutorial does.
    return model_ ? model_->Level : 0;
}

void LevelController::OnStart() {
    engine::Runtime& rt = runtime();
    link_ = LevelLink::of(rt);
    gameController = link_ ? link_->follower() : nullptr;
    if (!gameController) {
        engine::Log::error("LevelController: no game controller; the level's end cannot be reported");
    }
    findPlayer();
    findEnemies();
    // A set gameController came from link_, so link_ needs no check of its own here. The state
    // subscription comes last, when player and enemies are already filled for GameStateChanged to
    // use.
    model_ = gameController ? link_->model() : nullptr;
    if (model_) {
        model_->StateChangedEvent.subscribe(this, &LevelController::GameStateChanged);
    }
}

void LevelController::findPlayer() {
    player = runtime().find<AgentController>();
    if (player) {
        player->OnKilled.subscribe(this, &LevelController::OnPlayerKilled);
        return;
    }
    const engine::Scene* scene = sceneObject().scene();
    std::string line = "LevelController: no agent in ";
    line += scene ? scene->name() : std::string("?");
    line += "; the level can be left through the console";
    engine::Log::error(line);
}

void LevelController::findEnemies() {
    enemies.clear();
    for (EnemyController* enemy : runtime().findAll<EnemyController>()) {
        enemies.emplace_back(enemy);
        enemy->OnKilled.subscribe(this, &LevelController::OnEnemyKilled);
    }
    // The count covers the enemies found at this moment, which are also the ones whose deaths are
    // subscribed to; one created later is neither counted nor heard.
    aliveEnemiesNum = static_cast<int32_t>(enemies.size());
}

void LevelController::OnDestroy() {
    if (model_) {
        model_->StateChangedEvent.unsubscribe(this, &LevelController::GameStateChanged);
    }
}

void LevelController::GameStateChanged() {
    if (!model_) {
        return;
    }
    const Models::GameState state = model_->State;
    std::string line = "GameStateChanged ";
    line += engine::enumInfoOf<Models::GameState>().nameOrNumber(static_cast<int64_t>(state));
    engine::Log::info(line);
    if (state == Models::GameState::LevelCompleted || state == Models::GameState::LevelFailed) {
        if (player) {
            player->OnGameEnd();
        }
        // The list keeps its entries for the whole level, so each handle is checked: it reads
        // empty once its enemy has been destroyed.
        for (const auto& enemy : enemies) {
            if (enemy) {
                enemy->OnGameEnd();
            }
        }
    } else if (state == Models::GameState::Game) {
        // Runs at each change to Game, and leaving a tutorial step sets Game again, so an enemy
        // may get OnGameBegin more than once in a level.
        for (const auto& enemy : enemies) {
            if (enemy) {
                enemy->OnGameBegin();
            }
        }
    }
}

void LevelController::OnPlayerKilled(AgentController& /*agent*/) {
    reportEnd(false);
}

void LevelController::OnEnemyKilled(EnemyController& /*enemy*/) {
    // The value before the decrement decides: with three enemies the deaths read 3, 2 and 1, and
    // the third reports the victory. Testing for exactly 1 means a count already at 0 or below
    // reports nothing.
    const int32_t before = aliveEnemiesNum--;
    if (before == 1) {
        reportEnd(true);
    }
}

void LevelController::reportEnd(bool victory) {
    // The handle reads empty once the follower is destroyed, and the result is then dropped
    // without an event.
    if (gameController && link_) {
        link_->LevelFinished.raise(victory);
    }
}

} // namespace Gameplay
