#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ScreenBase.h"

namespace OstrelProtoUI::Core {

// A swerve tutorial: `target`'s rectangle runs a figure-eight around where it started, reaching
// `radius` × 2 to each side, one loop per 2π / `speed` seconds of game time.
class ScreenTutorialSwerve : public ScreenBase {
    ENGINE_TYPE(ScreenTutorialSwerve, ScreenBase)

public:
    engine::Handle<engine::UiText> tutorialText;
    std::string message = "Slide to MOVE";
    engine::Handle<engine::SceneObject> target;
    float radius = 100.0f;
    float speed = 1.0f;

    void OnStart() override;
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<ScreenTutorialSwerve>& t);

    engine::Handle<engine::UiRect> _rect;
    glm::vec2 _startPosition{0.0f};
};

} // namespace OstrelProtoUI::Core
