#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace OstrelProtoUI::Core {

// Makes its element pulse once per Bump(): it grows to `bumpScale` times its start size over the first
// half of `bumpDuration` and shrinks back over the second. Between pulses the element is held at its
// start scale every frame.
class Bumpable : public engine::Component {
    ENGINE_TYPE(Bumpable, engine::Component)

public:
    float bumpScale = 1.25f;
    float bumpDuration = 0.2f;

    void Bump();

    void OnStart() override;
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<Bumpable>& t);

    glm::vec3 _startScale{1.0f};
    glm::vec3 _maxScale{1.0f};
    float _countdown = 0.0f; // seconds left of the pulse; keeps falling below 0 once it is over
};

} // namespace OstrelProtoUI::Core
