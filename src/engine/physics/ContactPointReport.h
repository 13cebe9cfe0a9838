#pragma once

#include <glm/vec3.hpp>

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"

namespace engine {

struct ContactPoint;

// One ContactPoint as a field-table value, kept after the contact callback (world space).
struct ContactPointReport {
    ENGINE_RECORD(ContactPointReport)

    glm::vec3 point{0.0f};   // on the other collider's surface
    glm::vec3 normal{0.0f};  // unit length, from the other collider toward the receiving one
    float separation = 0.0f; // metres; negative while the two overlap

    static ContactPointReport of(const ContactPoint& point);
    static void describe(TypeBuilder<ContactPointReport>& t);
};

} // namespace engine
