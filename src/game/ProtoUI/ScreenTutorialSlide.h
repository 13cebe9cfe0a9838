#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ScreenBase.h"

namespace OstrelProtoUI::Core {

// A slide tutorial: `target` (a finger picture, say) slides back and forth along `axis` around where it
// started, `amplitude` units each way, at `speed` radians of game time per second.
class ScreenTutorialSlide : public ScreenBase {
    ENGINE_TYPE(ScreenTutorialSlide, ScreenBase)

public:
    engine::Handle<engine::UiText> tutorialText;
    std::string message = "Slide to MOVE";
    engine::Handle<engine::SceneObject> target;
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    float speed = 3.0f;
    float amplitude = 100.0f;

    void OnStart() override;
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<ScreenTutorialSlide>& t);

    glm::vec3 _startPosition{0.0f};
};

} // namespace OstrelProtoUI::Core
