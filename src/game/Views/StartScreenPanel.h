#pragma once

#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/ui/PointerHandler.h"

namespace Views {

// The full-screen element of the start screen: a press anywhere on it begins the level. It reacts to the
// press itself, not to a release or a click.
class StartScreenPanel : public engine::Component, public engine::PointerHandler {
    ENGINE_TYPE(StartScreenPanel, engine::Component)

public:
    uint32_t pointerEvents() const override;
    void OnPointerDown(const engine::PointerEvent& e) override;

    static void describe(engine::TypeBuilder<StartScreenPanel>& t);
};

} // namespace Views
