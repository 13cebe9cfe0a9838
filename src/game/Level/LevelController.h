#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace Models {
class GameModel;
} // namespace Models

namespace Gameplay {

class AgentController;
class EnemyController;
class LevelLink;

// The referee of one level. Before its first frame it takes the game that follows the levels (through
// the runtime's LevelLink: the game controller and its model), the agent and the enemies that are active
// then, and listens to their deaths and to the game's state: the agent's death loses the level, the death
// that leaves no enemy alive wins it (both reported through the link), and the agent and the enemies hear
// when the game begins and ends. A level without an agent is logged and still ends through the console.
class LevelController : public engine::Component {
    ENGINE_TYPE(LevelController, engine::Component)

public:
    // All found before the first frame; nothing is set in the scene. gameController is the component
    // that follows the levels (the game controller).
    engine::Handle<engine::Component> gameController;
    engine::Handle<AgentController> player;
    std::vector<engine::Handle<EnemyController>> enemies;

    // Enemies not yet reported dead; below 1 no victory is reported any more.
    int32_t AliveEnemiesNum() const { return aliveEnemiesNum; }
    // The zero-based index of the level being played (0 without a game model).
    int32_t GetLevelNum() const;

    void OnStart() override;
    void OnDestroy() override;

    void GameStateChanged();
    void OnPlayerKilled(AgentController& agent);
    void OnEnemyKilled(EnemyController& enemy);

    static void describe(engine::TypeBuilder<LevelController>& t);

private:
    void findPlayer();
    void findEnemies();

    void reportEnd(bool victory);

    int32_t aliveEnemiesNum = 0;
    LevelLink* link_ = nullptr;
    // The model of gameController, kept so the subscription can be removed after the controller is gone.
    Models::GameModel* model_ = nullptr;
};

} // namespace Gameplay
