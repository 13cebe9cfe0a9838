#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class UiText;
} // namespace engine

namespace Models {
class GameModel;
} // namespace Models

namespace Gameplay {

// Shows the model's score on the text label of its own object, every frame.
class GameScore : public engine::Component {
    ENGINE_TYPE(GameScore, engine::Component)

public:
    // The model the levels play on (the runtime's LevelLink), taken before the first frame.
    Models::GameModel* Model = nullptr;

    void OnStart() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<GameScore>& t);

private:
    engine::Handle<engine::UiText> label_;
};

} // namespace Gameplay
