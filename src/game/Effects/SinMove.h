#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace Effects {

// Bobs its object between its starting local position and `distance` further along the world-space
// `axis`, starting half way, with a period of 2π / frequency seconds of accumulated frame time (so a
// paused game or a disabled component freezes it where it is).
class SinMove : public engine::Component {
    ENGINE_TYPE(SinMove, engine::Component)

public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f}; // world direction; normalised on creation and when set by data
    float distance = 1.0f;            // world units
    float frequency = 1.0f;           // radians per second

    void OnCreate() override;
    void OnUpdate() override;

    glm::vec3 startPos{0.0f}; // local position on creation
    float timer = 0.0f;       // seconds

private:
    static void describe(engine::TypeBuilder<SinMove>& t);
};

} // namespace Effects
