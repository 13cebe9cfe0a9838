#pragma once

#include "engine/core/objects/DataAsset.h"
#include "engine/physics/MaterialCombine.h"

namespace engine {

// Friction and bounciness of a collider's surface (a data asset, assets/data/<name>.json). Read when a
// contact point is made, so changing one in code is seen by new contacts.
class PhysicsMaterial : public DataAsset {
    ENGINE_TYPE(PhysicsMaterial, DataAsset)

public:
    float friction = 0.6f;   // ≥ 0; 0 slides freely
    float bounciness = 0.0f; // 0..1; 1 keeps all the speed of an impact
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;

    // The value of a contact between two materials' values.
    static float combine(float a, MaterialCombine modeA, float b, MaterialCombine modeB);

private:
    static void describe(TypeBuilder<PhysicsMaterial>& t);
};

} // namespace engine
