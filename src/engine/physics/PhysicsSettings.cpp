/*
 * Lists the world settings that data may set, along with the range its numeric fields must keep
 * to.
 */
#include "engine/physics/PhysicsSettings.h"
#include "engine/core/reflection/FieldCheck.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

ENGINE_DEFINE_TYPE(PhysicsSettings)

void PhysicsSettings::describe(TypeBuilder<PhysicsSettings>& t) {
    // The range runs both ways from zero because gravity is a signed vector; the default points
    // down with a negative Y.
    t.field("gravity", &PhysicsSettings::gravity)
        .attach(FieldCheck::range(-FieldLimits::acceleration, FieldLimits::acceleration));
    t.field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    t.field("defaultMaterial", &PhysicsSettings::defaultMaterial);
    // Zero iterations are refused here, while the sleep speeds and contact distance below may be
    // zero.
    t.field("solverIterations", &PhysicsSettings::solverIterations)
        .attach(FieldCheck::positive(FieldLimits::iterations));
    t.field("sleepLinearSpeed", &PhysicsSettings::sleepLinearSpeed)
        .attach(FieldCheck::nonNegative(FieldLimits::speed));
    t.field("sleepAngularSpeed", &PhysicsSettings::sleepAngularSpeed)
        .attach(FieldCheck::nonNegative(FieldLimits::speed));
    t.field("contactDistance", &PhysicsSettings::contactDistance)
        .attach(FieldCheck::nonNegative(FieldLimits::length));
}

} // namespace engine
