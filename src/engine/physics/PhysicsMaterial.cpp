/*
 * Registers a material's four fields with their limits and works out the single value a contact
 * uses when its two materials differ in value or mode.
 */
#include "engine/physics/PhysicsMaterial.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

#include <algorithm>

namespace engine {

ENGINE_DEFINE_TYPE(PhysicsMaterial)

void PhysicsMaterial::describe(TypeBuilder<PhysicsMaterial>& t) {
    t.field("friction", &PhysicsMaterial::friction).attach(FieldCheck::nonNegative(FieldLimits::factor));
    t.field("bounciness", &PhysicsMaterial::bounciness).attach(FieldCheck::range(0, 1));
    t.field("frictionCombine", &PhysicsMaterial::frictionCombine);
    t.field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

float PhysicsMaterial::combine(float a, MaterialCombine modeA, float b, MaterialCombine modeB) {
    // The mode with the larger enum value wins, so the numbers in MaterialCombine are an order of
    // precedence, and swapping the two materials gives the same result.
    switch (std::max(modeA, modeB)) {
    case MaterialCombine::Average:
        return (a + b) * 0.5f;
    case MaterialCombine::Minimum:
        return std::min(a, b);
    case MaterialCombine::Multiply:
        return a * b;
    case MaterialCombine::Maximum:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

} // namespace engine
