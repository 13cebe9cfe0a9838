#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace Effects {

// Spins its object about its own axes: Speed degrees per second about x, y and z (Euler angles), scaled
// by the frame time, so the turn does not depend on the frame rate.
class Rotate : public engine::Component {
    ENGINE_TYPE(Rotate, engine::Component)

public:
    glm::vec3 Speed{0.0f};

    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<Rotate>& t);
};

} // namespace Effects
