#pragma once

#include "engine/core/objects/Component.h"

namespace Effects {

// Removes its object `seconds` of game time after it started: the lifetime of one-off effects (an
// explosion's particles and sound, a scorch mark) that nothing else cleans up. A paused game keeps them.
class DestroyAfter : public engine::Component {
    ENGINE_TYPE(DestroyAfter, engine::Component)

public:
    float seconds = 3.0f;

    float age() const { return age_; }

    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<DestroyAfter>& t);

    float age_ = 0.0f;
    bool destroying_ = false;
};

} // namespace Effects
