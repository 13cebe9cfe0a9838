#pragma once

#include "engine/core/objects/Component.h"

namespace Effects {

// Every time it is enabled, shifts its object's local position by 50 times its world forward direction
// (an entrance from off screen, moved back by whatever animates it).
class LocalMoveFx : public engine::Component {
    ENGINE_TYPE(LocalMoveFx, engine::Component)

public:
    void OnEnable() override;

private:
    static void describe(engine::TypeBuilder<LocalMoveFx>& t);
};

} // namespace Effects
