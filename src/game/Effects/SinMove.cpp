/*
 * Drives a local position from a sine of accumulated time. OnUpdate recomputes it from the start
 * that OnCreate recorded, so errors do not build up and outside moves are overwritten.
 */
#include "game/Effects/SinMove.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Effects {

namespace {

glm::vec3 normalised(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}

} // namespace

ENGINE_DEFINE_TYPE(SinMove)

void SinMove::describe(engine::TypeBuilder<SinMove>& t) {
    t.field("axis", &SinMove::axis);
    t.field("distance", &SinMove::distance);
    t.field("frequency", &SinMove::frequency);
}

void SinMove::OnCreate() {
    startPos = transform().localPosition();
    axis = normalised(axis);
}

void SinMove::OnUpdate() {
    engine::Transform& t = transform();
    // Converted each frame because the parent may turn.
    const glm::vec3 a = t.parent() ? t.parent()->inverseTransformDirection(axis) : axis;
    timer += runtime().time().deltaTime();
    // The sine's -1 to 1 becomes 0 to 1: with distance 2 the offset is 1 at timer 0 and 2 at the
    // peak.
    t.setLocalPosition(startPos + a * distance * (std::sin(timer * frequency) + 1.0f) * 0.5f);
}

} // namespace Effects
