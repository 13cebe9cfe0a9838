#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ScreenBase.h"

namespace OstrelProtoUI::Core {

// A swipe tutorial: `target` swipes `amplitude` units along `direction` (centred on where it was
// placed) in `duration` seconds, rests at the end for `delay` seconds, jumps back and swipes again.
class ScreenTutorialSwipe : public ScreenBase {
    ENGINE_TYPE(ScreenTutorialSwipe, ScreenBase)

public:
    engine::Handle<engine::UiText> tutorialText;
    std::string message = "Swipe to MOVE";
    engine::Handle<engine::SceneObject> target;
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    float amplitude = 100.0f;
    float duration = 0.5f;
    float delay = 1.0f;

    void OnStart() override;
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<ScreenTutorialSwipe>& t);

    glm::vec3 _startPosition{0.0f};
    glm::vec3 _endPosition{0.0f};
    float _countdown = 0.0f;
};

} // namespace OstrelProtoUI::Core
