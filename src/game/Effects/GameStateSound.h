#pragma once

#include "engine/core/objects/Component.h"
#include "game/Models/GameState.h"

namespace engine {
class AudioClip;
} // namespace engine

namespace Models {
class GameModel;
} // namespace Models

namespace Effects {

// The level's end jingles: plays `victorySound` once when the game model's state becomes LevelCompleted
// and `defeatSound` once when it becomes LevelFailed, over whatever its object's AudioSource is playing.
// The model is the first live game controller's, taken when the component starts; it subscribes to the
// model's StateChangedEvent then and unsubscribes when destroyed. A state raised again without changing
// plays nothing more.
class GameStateSound : public engine::Component {
    ENGINE_TYPE(GameStateSound, engine::Component)

public:
    engine::AudioClip* victorySound = nullptr;
    engine::AudioClip* defeatSound = nullptr;

    void OnStart() override;
    void OnDestroy() override;

    void GameModelStateChangedEvent();

private:
    static void describe(engine::TypeBuilder<GameStateSound>& t);

    Models::GameModel* model_ = nullptr;
    Models::GameState last_ = Models::GameState::Unknown;
};

} // namespace Effects
