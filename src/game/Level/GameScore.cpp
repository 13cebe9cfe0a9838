/*
 * Copies the score of the model the levels play on into a text label, reading it anew each frame
 * rather than listening to score events. Both the model and the label are looked up once, in
 * OnStart.
 */
#include "game/Level/GameScore.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiText.h"
#include "game/Level/LevelLink.h"
#include "game/Models/GameModel.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(GameScore)

void GameScore::describe(engine::TypeBuilder<GameScore>& t) {
    t.field("Model", &GameScore::Model, engine::FieldFlag::ReadOnly);
}

void GameScore::OnStart() {
    const LevelLink* link = LevelLink::of(runtime());
    // With no link or no follower the model stays null and OnUpdate leaves the label untouched; no
    // later frame looks again.
    Model = link ? link->model() : nullptr;
    label_ = getComponent<engine::UiText>();
    if (!label_) {
        engine::Log::error("GameScore: '" + sceneObject().name() +
                           "' has no text label to show the score on");
    }
}

void GameScore::OnUpdate() {
    if (Model && label_) {
        label_->setText(std::to_string(Model->Score));
    }
}

} // namespace Gameplay
