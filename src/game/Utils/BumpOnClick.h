#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/ui/PointerHandler.h"

namespace Utils {

// Press feedback for any UI element: while the pointer is held on it, the element is `DownScale` times
// its size.
class BumpOnClick : public engine::Component, public engine::PointerHandler {
    ENGINE_TYPE(BumpOnClick, engine::Component)

public:
    float DownScale = 1.4f;

    uint32_t pointerEvents() const override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    void OnStart() override;

private:
    static void describe(engine::TypeBuilder<BumpOnClick>& t);

    glm::vec3 localScale{1.0f}; // the element's own scale, taken before its first frame
};

} // namespace Utils
