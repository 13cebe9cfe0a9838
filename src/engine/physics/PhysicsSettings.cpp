#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsMaterial.h"

namespace engine {

void PhysicsSettings::describe(TypeBuilder<PhysicsSettings>& t) {
    t.field("gravity", &PhysicsSettings::gravity);
    t.field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    t.field("defaultMaterial", &PhysicsSettings::defaultMaterial);
    t.field("solverIterations", &PhysicsSettings::solverIterations);
    t.field("sleepLinearSpeed", &PhysicsSettings::sleepLinearSpeed);
    t.field("sleepAngularSpeed", &PhysicsSettings::sleepAngularSpeed);
    t.field("contactDistance", &PhysicsSettings::contactDistance);
}

} // namespace engine
