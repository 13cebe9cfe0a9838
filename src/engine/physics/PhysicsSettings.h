#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/DataAsset.h"

namespace engine {

class PhysicsMaterial;

// The physics world's settings (assets/data/PhysicsSettings.json, read once when the world is made; the
// defaults below when the file is missing).
class PhysicsSettings : public DataAsset {
    ENGINE_TYPE(PhysicsSettings, DataAsset)

public:
    static constexpr const char* assetName = "PhysicsSettings";

    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; // world m/s²
    bool queriesHitTriggers = true;        // what TriggerQuery::UseSetting means
    // Colliders without a material of their own; null means friction 0.6, bounciness 0, Average.
    PhysicsMaterial* defaultMaterial = nullptr;
    int solverIterations = 10;
    // A body slower than both for two seconds goes to sleep (m/s, rad/s).
    float sleepLinearSpeed = 0.1f;
    float sleepAngularSpeed = 0.1f;
    // Metres: two shapes count as touching while their closest points are at most this far apart.
    float contactDistance = 0.01f;

private:
    static void describe(TypeBuilder<PhysicsSettings>& t);
};

} // namespace engine
