#pragma once

#include <string>

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"

namespace engine {
class Material;
} // namespace engine

namespace Effects {

// Alternates a colour property of its mesh renderer's own material copy between two colours. The colour
// just set stays for the duration named after the other colour; after a stall it switches once a frame
// until it has caught up with the game time.
class MaterialBlink : public engine::Component {
    ENGINE_TYPE(MaterialBlink, engine::Component)

public:
    bool State = false;       // true: the next switch sets OnColor
    float OnDuration = 0.5f;  // seconds
    float OffDuration = 0.5f; // seconds
    std::string ColorProperty = "_Color";
    engine::Color OnColor;
    engine::Color OffColor;

    void OnStart() override;
    void OnUpdate() override;

    engine::Material* mat = nullptr; // the renderer's own copy
    float nextSwitch = 0.0f;         // game time of the next switch

private:
    static void describe(engine::TypeBuilder<MaterialBlink>& t);
};

} // namespace Effects
