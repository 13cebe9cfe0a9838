/*
 * Plays a sound when the game model enters an end state. OnStart finds the model, remembers its
 * current state and subscribes; the handler then compares each raised state with the remembered
 * one.
 */
#include "game/Effects/GameStateSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Controllers/GameController.h"
#include "game/Models/GameModel.h"

namespace Effects {

ENGINE_DEFINE_TYPE(GameStateSound)

void GameStateSound::describe(engine::TypeBuilder<GameStateSound>& t) {
    t.field("victorySound", &GameStateSound::victorySound);
    t.field("defeatSound", &GameStateSound::defeatSound);
    t.operation("GameModelStateChangedEvent", &GameStateSound::GameModelStateChangedEvent);
    t.requireComponent<engine::AudioSource>();
}

void GameStateSound::OnStart() {
    auto* controller = runtime().find<Controllers::GameController>();
    model_ = controller ? controller->GameModel() : nullptr;
    if (!model_) {
        engine::Log::warning("GameStateSound: '" + sceneObject().name() +
                             "' found no game controller with a model; it stays silent");
        return;
    }
    // Taken before subscribing, so a level that has already ended when this starts is not
    // announced.
    last_ = model_->State;
    model_->StateChangedEvent.subscribe(this, &GameStateSound::GameModelStateChangedEvent);
}

void GameStateSound::OnDestroy() {
    // The model is null if OnStart never ran or found none, and then there is no subscription to
    // remove.
    if (model_) {
        model_->StateChangedEvent.unsubscribe(this, &GameStateSound::GameModelStateChangedEvent);
        model_ = nullptr;
    }
}

void GameStateSound::GameModelStateChangedEvent() {
    if (!model_) {
        return;
    }
    const Models::GameState state = model_->State;
    const bool changed = state != last_;
    // Stored for silent states as well: LevelCompleted, another state, then LevelCompleted again
    // plays the sound twice, while two LevelCompleted events in a row play it once.
    last_ = state;
    if (!changed) {
        return;
    }
    // Other states give no clip, as does an end state whose sound is unset.
    engine::AudioClip* clip = state == Models::GameState::LevelCompleted ? victorySound
                              : state == Models::GameState::LevelFailed  ? defeatSound
                                                                         : nullptr;
    auto* source = getComponent<engine::AudioSource>();
    if (clip && source) {
        source->playOneShot(clip);
    }
}

} // namespace Effects
